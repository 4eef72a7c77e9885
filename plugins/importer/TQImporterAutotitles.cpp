/*
 * Numbers autotitles in two passes: a reader follows the setup's element events with a stack of
 * open names and fills a map of flows keyed by (level, index), then a function rebuilds the main
 * text from that map, the noted places and the variables. Level and index are positions counted
 * from zero in the order the setup lists them, so the places must count the same way. The setup
 * has to be read to its end before the text is rebuilt, since first numbers and restart settings
 * come from the finished map.
 */
#include "plugins/importer/TQImporterAutotitles.h"

#include "base/TQStringNumerals.h"

#include <array>

namespace kavrit::importer {

namespace {

using FlowKey = std::pair<std::int64_t, std::int64_t>;

// A null attribute list, a missing value and text that is not a number all give 0, so callers
// cannot tell them from a written 0.
std::int64_t integerValue(const TQImporterAttributes* attributes) {
    if (!attributes) return 0;
    const auto it = attributes->find(QStringLiteral("value"));
    return it == attributes->end() ? 0 : it->second.trimmed().toLongLong();
}

// The match is exact after trimming: "yes" is true, while "Yes", "1" or a missing value is false.
bool yesValue(const TQImporterAttributes* attributes) {
    if (!attributes) return false;
    const auto it = attributes->find(QStringLiteral("value"));
    return it != attributes->end() && it->second.trimmed() == QLatin1String("yes");
}

}  // namespace

// The name goes on the stack before the tests, so depth counts the element being opened:
// auto-title-setup is at 1, a level at 3, a flow at 4 and its settings at 5.
void TQImporterAutotitleSetupReader::start(const QString& name, const TQImporterAttributes* attributes) {
    path_.push_back(name);
    const std::size_t depth = path_.size();
    // auto-title-setup > levels > level > flow > ...
    if (depth == 3 && name == QLatin1String("level") && path_[1] == QLatin1String("levels")) {
        ++level_;
        // Flow indexes start over in each level. Both counters begin at -1, so the first flow of
        // the first level is (0, 0).
        flowIndex_ = -1;
        return;
    }
    if (depth == 4 && name == QLatin1String("flow") && path_[2] == QLatin1String("level")) {
        ++flowIndex_;
        // Naming the key creates the entry, so a flow without settings still exists with its
        // defaults.
        flows_[{level_, flowIndex_}];
        return;
    }
    if (depth < 5 || path_[3] != QLatin1String("flow")) return;
    TQImporterAutotitleFlow& flow = flows_[{level_, flowIndex_}];
    if (depth == 5) {
        // A number element without a value sets its field to 0, while a number-type without one
        // keeps the notation already there.
        if (name == QLatin1String("number-start-at"))
            flow.firstNumber = integerValue(attributes);
        else if (name == QLatin1String("number-increment"))
            flow.increment = integerValue(attributes);
        else if (name == QLatin1String("reset-numbering-for-parent-level"))
            flow.restartsWithParentLevel = yesValue(attributes);
        else if (name == QLatin1String("number-type") && attributes && attributes->contains(QStringLiteral("value")))
            flow.numberType = attributes->at(QStringLiteral("value")).trimmed();
        return;
    }
    // flow > main-format > elements > element
    if (path_[4] != QLatin1String("main-format")) return;
    // An element is appended when it opens; its specifier, type and text arrive one level deeper
    // and go to the last entry.
    if (depth == 7 && name == QLatin1String("element") && path_[5] == QLatin1String("elements"))
        flow.mainFormat.emplace_back();
    else if (depth == 8 && name == QLatin1String("specifier") && !flow.mainFormat.empty())
        flow.mainFormat.back().specifier = integerValue(attributes);
}

// Pops without comparing names, so the depths hold only if start and end events come in pairs.
void TQImporterAutotitleSetupReader::end(const QString&) {
    if (!path_.empty()) path_.pop_back();
}

void TQImporterAutotitleSetupReader::characters(const QString& text) {
    if (path_.size() != 8 || path_[4] != QLatin1String("main-format") || path_[6] != QLatin1String("element")) return;
    const auto it = flows_.find({level_, flowIndex_});
    if (it == flows_.end() || it->second.mainFormat.empty()) return;
    // Both fields are appended to, so text delivered in pieces adds up. The text keeps its spaces
    // because they are shown in the title.
    TQImporterAutotitleFlow::Element& element = it->second.mainFormat.back();
    if (path_[7] == QLatin1String("type"))
        element.type += text.trimmed();
    else if (path_[7] == QLatin1String("text"))
        element.text += text;
}

// Symbol notations ignore the number. A name that matches nothing, "arabic" included, gives
// decimal digits.
QString TQImporterNumberText(const QString& numberType, std::int64_t number) {
    static const std::map<QString, char16_t> symbols = {
        {QStringLiteral("bullet"), 0x2022},
        {QStringLiteral("white-bullet"), 0x25E6},
        {QStringLiteral("white-square"), 0x25A1},
        {QStringLiteral("white-diamond"), 0x25C7},
        {QStringLiteral("black-square"), 0x25A0},
        {QStringLiteral("lower-right-shadowed-white-square"), 0x2751},
        {QStringLiteral("black-diamond"), 0x25C6},
        {QStringLiteral("black-diamond-white-x"), 0x2756},
        {QStringLiteral("rightwards-three-d-arrow"), 0x27A2},
        {QStringLiteral("checkmark"), 0x2713},
        {QStringLiteral("heavy-checkmark"), 0x2714},
        {QStringLiteral("black-star"), 0x2605},
        {QStringLiteral("dash"), 0x2013},
        {QStringLiteral("blank"), 0x0020},
        {QStringLiteral("asterisk"), 0x002A},
    };
    if (numberType == QLatin1String("roman-caps")) return capitalRomanNumeralsWithInt(number);
    if (numberType == QLatin1String("roman-small")) return smallCapsRomanNumeralsWithInt(number);
    if (numberType == QLatin1String("hebrew")) return hebrewNumeralsWithInt(number);
    if (numberType == QLatin1String("latin-caps")) return capitalLatinNumeralsWithInt(number);
    if (numberType == QLatin1String("lain-small")) return smallCapsLatinNumeralsWithInt(number);
    if (numberType == QLatin1String("arabic-indic")) return arabicIndicNumeralsWithInt(number);
    if (numberType == QLatin1String("persian")) return persianNumeralsWithInt(number);
    if (numberType == QLatin1String("greek")) return greekNumeralsWithInt(number, true);
    if (numberType == QLatin1String("greek-academy")) return greekNumeralsWithInt(number, false);
    if (const auto it = symbols.find(numberType); it != symbols.end()) return QString(QChar(it->second));
    return QString::number(number);
}

QString TQImporterNumberedAutotitles(const QString& mainText, const std::vector<TQImporterAutotitlePlace>& places,
                                     const std::map<FlowKey, TQImporterAutotitleFlow>& flows,
                                     const std::vector<QString>& variables) {
    if (places.empty() || flows.empty()) return mainText;
    // The next number of each flow, and the number of each level's structure heading in force.
    std::map<FlowKey, std::int64_t> next;
    for (const auto& [key, flow] : flows) next[key] = flow.firstNumber;
    std::array<std::int64_t, 10> structureNumbers{};
    // A parent's number is drawn in the parent level's own notation, taken from its flow 0: parent
    // 2 in roman-caps shows as II even inside an arabic title.
    const auto notationOf = [&](std::int64_t level) {
        const auto it = flows.find({level, 0});
        return it == flows.end() ? QStringLiteral("arabic") : it->second.numberType;
    };
    QString result;
    result.reserve(mainText.size() + qsizetype(places.size()) * 4);
    qsizetype copied = 0;
    for (const TQImporterAutotitlePlace& place : places) {
        // A place that overlaps the one before or leaves the text is skipped before a number is
        // taken, so its text stays and later numbers do not shift.
        if (place.start < copied || place.end < place.start || place.end > mainText.size()) continue;
        const auto found = flows.find({place.level, place.index});
        if (found == flows.end()) continue;
        const TQImporterAutotitleFlow& flow = found->second;
        const std::int64_t number = next[{place.level, place.index}];
        next[{place.level, place.index}] = number + flow.increment;
        if (place.index == 0) {
            if (place.level >= 0 && place.level < std::int64_t(structureNumbers.size()))
                structureNumbers[std::size_t(place.level)] = number;
            // A heading of flow 0 restarts the deeper levels that ask for it; its own level and
            // those above count on.
            for (auto& [key, value] : next) {
                const auto deeper = flows.find(key);
                if (key.first <= place.level || deeper == flows.end() || !deeper->second.restartsWithParentLevel)
                    continue;
                value = deeper->second.firstNumber;
                // One step before the first number, as no heading of that level has come yet: with
                // first number 1 and increment 1, the level stands at 0 until its next heading
                // makes it 1.
                if (key.second == 0 && key.first < std::int64_t(structureNumbers.size()))
                    structureNumbers[std::size_t(key.first)] = value - deeper->second.increment;
            }
        }
        const QStringView title = QStringView(mainText).sliced(place.start, place.end - place.start);
        QString shown;
        // With parent number 2, own number 1 and title "Scope", the elements prev-level, free-text
        // ".", curr-level, tab, title give "2.1", a tab and "Scope". Unhandled types and
        // specifiers out of range add nothing.
        for (const TQImporterAutotitleFlow::Element& element : flow.mainFormat) {
            if (element.type == QLatin1String("free-text"))
                shown += element.text;
            else if (element.type == QLatin1String("tab"))
                shown += u'\t';
            else if (element.type == QLatin1String("line-break"))
                shown += u'\n';
            else if (element.type == QLatin1String("title"))
                shown += title;
            else if (element.type == QLatin1String("curr-level"))
                shown += TQImporterNumberText(flow.numberType, number);
            else if (element.type == QLatin1String("prev-level") && element.specifier >= 0 &&
                     element.specifier < std::int64_t(structureNumbers.size()))
                shown += TQImporterNumberText(notationOf(element.specifier),
                                              structureNumbers[std::size_t(element.specifier)]);
            else if (element.type == QLatin1String("document-variable") && element.specifier >= 0 &&
                     element.specifier < std::int64_t(variables.size()))
                shown += variables[std::size_t(element.specifier)];
        }
        // Places are offsets into the unchanged main text, so the result is built separately and
        // copied marks how far the source is used up.
        result += QStringView(mainText).sliced(copied, place.start - copied);
        result += shown;
        copied = place.end;
    }
    result += QStringView(mainText).sliced(copied);
    return result;
}

}  // namespace kavrit::importer
