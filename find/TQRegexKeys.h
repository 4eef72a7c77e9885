#pragma once
// The keys of the elements' settings dictionaries, which are also the attribute names of their XML
// form. Constants; safe from any thread.

#include <QString>

namespace kavrit::regexkeys {

inline const QString kMinRepeatsKey = QStringLiteral("min-repeats");
inline const QString kMaxRepeatsKey = QStringLiteral("max-repeats");
inline const QString kGreedyKey = QStringLiteral("greedy");
inline const QString kNegatedKey = QStringLiteral("negated");
inline const QString kCharacterKey = QStringLiteral("character");
inline const QString kMembersKey = QStringLiteral("members");
inline const QString kRangeStartKey = QStringLiteral("range-start");
inline const QString kRangeEndKey = QStringLiteral("range-end");
inline const QString kCapturingKey = QStringLiteral("capturing");
inline const QString kDisplayNameKey = QStringLiteral("display-name");
inline const QString kNameKey = QStringLiteral("name");
inline const QString kBackreferenceIndexKey = QStringLiteral("backreference-index");

}  // namespace kavrit::regexkeys
