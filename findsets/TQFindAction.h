#pragma once
// Find actions and find sets as records.
//
// TQFindAction: one complete find and replace: both expressions (always plain root groups), the
// character style and overrides a match must have and the replacement gets, the document parts
// searched and the match options, and a comment. TQFindSet: find action identifiers in run order.
// TQPackedFindSet: a find set carrying its actions ({"id", "name", "object"} entries), the form in
// which sets are exported, imported and shipped.
//
// All three are immutable and shared by reference; they write themselves into the element their
// caller opened (the model archive: pooled values such as text languages go to its pool). A find
// action writes its twelve elements in a fixed order, the comment only when it is not empty; the
// location and the options as one boolean child per bit. Reading wraps the elements of each
// stored expression into a new plain group (a stored outer group's name, negation and repetition
// are not kept), takes missing location and option bits as off and missing strings as empty.
//
// The file readers refuse what is not their record (not an archive, another root, an entry without
// an action) with a reason, and never change anything on disk.

#include "find/TQRegex.h"

#include "model/styles/TQStyleSet.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kavrit {

class TQFindActionManager;
class TQStyleEnvironment;

// Where the style names of an action are looked up: the document's style set, the styles its
// document uses beside the set, and the global sets.
struct TQFindActionStyleScope {
    Ref<TQStyleSet> styleSet;
    // Null: only the set is asked.
    TQStyleEnvironment* environment = nullptr;
    // The global set of the name, else the default set; unset: no global sets.
    std::function<Ref<TQStyleSet>(const QString& name)> globalStyleSetNamed;
};

// Whether resolving makes a character style of a name that neither the set nor the document knows.
enum class TQFindStyleCreation { Never, WhenMissing };

inline const QString kTQFindSetsErrorDomain = QStringLiteral("TQFindSetsErrorDomain");
enum : std::int64_t {
    // Not a readable archive.
    kTQFindSetsUnreadableError = 1,
    // An archive whose root is not the record asked for.
    kTQFindSetsWrongRootError = 2,
    // A packed entry without an action or an identifier.
    kTQFindSetsBadEntryError = 3,
    kTQFindSetsWriteError = 4,
    kTQFindSetsBadIdentifierError = 5,
};

struct TQFindActionFields {
    Ref<const TQRegexGroup> findExpression;
    Ref<const Dictionary> findCharacterOverrides;
    QString findCharacterStyleName;
    QString findStyleSetName;
    Ref<const TQRegexGroup> replaceExpression;
    Ref<const Dictionary> replaceOverrides;
    QString replaceCharacterStyleName;
    QString replaceCharacterStyleID;
    QString replaceStyleSetName;
    std::uint16_t matchLocation = 0;
    std::uint16_t matchOptions = 0;
    QString comment;
};

class TQFindAction final : public Object, public TQXMLCoding {
public:
    // Missing expressions become empty groups, missing dictionaries empty ones.
    explicit TQFindAction(TQFindActionFields fields);
    // A new empty action: everywhere, ignoring case, the style set names given.
    static Ref<const TQFindAction> findAction(const QString& defaultStyleSetName = {});

    const Ref<const TQRegexGroup>& findExpression() const { return f_.findExpression; }
    const Ref<const Dictionary>& findCharacterOverrides() const { return f_.findCharacterOverrides; }
    const QString& findCharacterStyleName() const { return f_.findCharacterStyleName; }
    const QString& findStyleSetName() const { return f_.findStyleSetName; }
    const Ref<const TQRegexGroup>& replaceExpression() const { return f_.replaceExpression; }
    const Ref<const Dictionary>& replaceOverrides() const { return f_.replaceOverrides; }
    const QString& replaceCharacterStyleName() const { return f_.replaceCharacterStyleName; }
    const QString& replaceCharacterStyleID() const { return f_.replaceCharacterStyleID; }
    const QString& replaceStyleSetName() const { return f_.replaceStyleSetName; }
    std::uint16_t matchLocation() const { return f_.matchLocation; }
    std::uint16_t matchOptions() const { return f_.matchOptions; }
    const QString& comment() const { return f_.comment; }
    const TQFindActionFields& fields() const { return f_; }

    // The scope's set when its name is the side's style set name, else the global set of that
    // name, else the default set; the scope's set when there are no global sets.
    Ref<TQStyleSet> findStyleSet(const TQFindActionStyleScope& scope) const;
    Ref<TQStyleSet> replaceStyleSet(const TQFindActionStyleScope& scope) const;

    // Each side as a find field holds it: every character attribute find supports, the null value
    // where the action sets nothing, its overrides, and the character style of its name: the style
    // set's, else the environment's of that name (or, on the replace side, that ID), else, when
    // created, a new style of that name (with the replace side's ID). The find side always creates
    // (a match must have that style, so nothing matches when the document has none).
    Ref<Dictionary> resolvedFindAttributes(const TQStyleSet* styleSet, TQStyleEnvironment* environment = nullptr) const;
    Ref<Dictionary> resolvedReplaceAttributes(const TQStyleSet* styleSet, TQStyleEnvironment* environment = nullptr,
                                              TQFindStyleCreation creation = TQFindStyleCreation::Never) const;
    // The replace side in its own style set (replaceStyleSet), creating no style.
    Ref<Dictionary> resolvedReplaceAttributes(const TQFindActionStyleScope& scope) const;

    // All twelve fields by content.
    bool isEqualToFindAction(const TQFindAction& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQFindAction"); }

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    static Ref<const TQFindAction> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);

private:
    TQFindActionFields f_;
};

class TQFindSet final : public Object, public TQXMLCoding {
public:
    explicit TQFindSet(std::vector<QString> findActions) : findActions_(std::move(findActions)) {}
    const std::vector<QString>& findActions() const { return findActions_; }

    bool isEqual(const Object& other) const override;
    QString className() const override { return QStringLiteral("TQFindSet"); }
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    static Ref<const TQFindSet> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);

private:
    std::vector<QString> findActions_;
};

struct TQPackedFindAction {
    QString identifier;
    QString name;
    Ref<const TQFindAction> action;
};

class TQPackedFindSet final : public Object, public TQXMLCoding {
public:
    explicit TQPackedFindSet(std::vector<TQPackedFindAction> findActions) : findActions_(std::move(findActions)) {}
    // The stored actions of the set, in order; identifiers whose action does not read are left out,
    // an action the manager has no name for is "unknown".
    static Ref<const TQPackedFindSet> packing(const TQFindSet& set, TQFindActionManager& manager);

    const std::vector<TQPackedFindAction>& findActions() const { return findActions_; }

    // Stores the packed actions and answers the set listing them; null when there are none. With
    // newIdentifiers every action is stored anew; otherwise the same action already stored under its
    // identifier is listed as it is, and an identifier that cannot name a file or names another
    // stored action gets a new one.
    Ref<const TQFindSet> findSetByAddingPackedActionsToManager(TQFindActionManager& manager, bool newIdentifiers) const;

    QString className() const override { return QStringLiteral("TQPackedFindSet"); }
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    static Ref<const TQPackedFindSet> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);

private:
    std::vector<TQPackedFindAction> findActions_;
};

// An index entry of the stored actions.
struct TQFindActionIndexEntry {
    QString identifier;
    QString name;
    bool operator==(const TQFindActionIndexEntry&) const = default;
};

// The single-file archives: ".findact" (a find action), ".findset" (a find set), ".pfs" (a packed find set), ".data" (an
// index of {"id", "name"} entries). The readers answer null or nothing with the reason.
QByteArray TQFindActionFileData(const TQFindAction& action);
[[nodiscard]] Ref<const TQFindAction> TQFindActionWithFileData(const QByteArray& data, Error* error);
QByteArray TQFindSetFileData(const TQFindSet& set);
[[nodiscard]] Ref<const TQFindSet> TQFindSetWithFileData(const QByteArray& data, Error* error);
QByteArray TQPackedFindSetFileData(const TQPackedFindSet& set);
[[nodiscard]] Ref<const TQPackedFindSet> TQPackedFindSetWithFileData(const QByteArray& data, Error* error);
QByteArray TQFindActionIndexFileData(const std::vector<TQFindActionIndexEntry>& entries);
[[nodiscard]] bool TQFindActionIndexWithFileData(const QByteArray& data, std::vector<TQFindActionIndexEntry>* entries,
                                                 Error* error);

}  // namespace kavrit
