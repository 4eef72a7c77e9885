#include "index/TQIndexGenerator.h"

#include "index/TQIndexLocatorText.h"

#include "maps/TQIndexFormatRendering.h"

#include "layout/TQLayoutStringAdditions.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQSADeepAttributeApplication.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexGroupFormat.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQIndexRecordReferenceFormat.h"
#include "model/content/TQIndexStringComperatorScanner.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQLiveLocator.h"

#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQTabGroup.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/Log.h"
#include "base/TQSpecialStrings.h"

#include <algorithm>
#include <functional>

namespace kavrit {

namespace {

const QString kCharacterAttributes = QStringLiteral("character-attributes");

std::int64_t numberOf(const Object* value) {
    if (const auto* e = objectCast<const TQEnum>(value)) return e->value();
    if (const auto* n = objectCast<const Number>(value)) return n->intValue();
    return 0;
}

bool boolOf(const Object* value) {
    if (const auto* b = objectCast<const TQBool>(value)) return b->boolValue();
    if (const auto* n = objectCast<const Number>(value)) return n->boolValue();
    return false;
}

QString stringOf(const Object* value) {
    if (const auto* s = objectCast<const String>(value)) return s->string();
    if (const auto* a = objectCast<const AttributedString>(value)) return a->string();
    return {};
}

Ref<const Dictionary> dictionaryOf(const ObjectRef& value) {
    if (auto d = refCast<const Dictionary>(value)) return d;
    return makeRef<Dictionary>();
}

const TQIndexRecord* recordOf(const TQHierarchicalTreeNode& node) {
    return objectCast<const TQIndexRecord>(node.content().get());
}

TQIndexRecordRendering* renderingOf(const TQHierarchicalTreeNode& node) {
    return objectCast<TQIndexRecordRendering>(const_cast<Object*>(node.content().get()));
}

// The record's sort string, else its plain name.
QString sortTextOf(const TQIndexRecord& record, bool* isSortString = nullptr) {
    const QString sort = record.sortString();
    if (isSortString) *isSortString = !sort.isEmpty();
    return sort.isEmpty() ? record.plainName() : sort;
}

// A copy without the last (end-of-text) character.
Ref<AttributedString> withoutLast(const AttributedString* text) {
    if (!text || text->length() == 0) return makeRef<AttributedString>();
    return text->attributedSubstringFromRange({0, text->length() - 1});
}

// The text with an end-of-text character when it has none.
Ref<const AttributedString> withEnd(const Ref<const AttributedString>& text) {
    if (text && hasEOT(*text)) return text;
    auto copy = text ? makeRef<AttributedString>(*text) : makeRef<AttributedString>();
    const auto attributes =
        copy->length() ? copy->attributesAtIndex(copy->length() - 1) : AttributedString::Attributes();
    copy->appendAttributedString(
        AttributedString(eotString(), attributes ? attributes : AttributedString::emptyAttributes()));
    return copy;
}

Ref<Dictionary> overlaid(const Dictionary& base, const Dictionary& over) {
    auto d = makeRef<Dictionary>(base);
    d->addEntriesFromDictionary(over);
    return d;
}

// The entries of an attribute array, each entry 0 overlaid by its own values.
std::vector<Ref<Dictionary>> overlaidEntries(const ObjectRef& value) {
    std::vector<Ref<Dictionary>> entries;
    const auto* array = objectCast<const Array>(value.get());
    if (!array) return entries;
    Ref<const Dictionary> first;
    for (std::size_t i = 0; i < array->count(); ++i) {
        const Ref<const Dictionary> own = dictionaryOf(array->objectAtIndex(i));
        if (!first) first = own;
        entries.push_back(overlaid(*first, *own));
    }
    return entries;
}

}  // namespace

// ---- Group keys

int TQIndexGroupType(const QString& key) {
    if (key.isEmpty()) return 2;
    const char32_t c = key.toUcs4().value(0);
    if (QChar::isLetter(c)) return 0;
    if (QChar::isDigit(c)) return 1;
    return 2;
}

int TQIndexGroupSortingRank(const QString& key) {
    if (key == kTQIndexNumbersAndSymbolsGroupKey) return 1;
    if (key == kTQIndexNumbersGroupKey) return 2;
    if (key == kTQIndexSymbolsGroupKey) return 3;
    return 0;
}

QString TQIndexRawGroupKey(const TQIndexRecord& record, std::int32_t sortingType) {
    bool isSortString = false;
    QString text = sortTextOf(record, &isSortString);
    if (sortingType == 1 || sortingType == 2) {
        TQIndexStringComperatorScanner scanner(text);
        scanner.setLetterByLetter(sortingType == 1);
        scanner.setAllowEscapes(isSortString);
        std::int32_t type = 0;
        text = scanner.nextSlice(&type);
    } else if (sortingType != 0) {
        return {};
    }
    return text.isEmpty() ? QString() : QString(text[0]).toUpper();
}

QString TQIndexRecordGroupKey(const TQIndexRecord& record, std::int32_t handlingType, std::int32_t sortingType) {
    const QString key = TQIndexRawGroupKey(record, sortingType);
    switch (TQIndexGroupType(key)) {
    case 1:
        if (handlingType == 1 || handlingType == 3) return kTQIndexNumbersGroupKey;
        if (handlingType == 4) return kTQIndexNumbersAndSymbolsGroupKey;
        break;
    case 2:
        if (handlingType == 2 || handlingType == 3) return kTQIndexSymbolsGroupKey;
        if (handlingType == 4) return kTQIndexNumbersAndSymbolsGroupKey;
        break;
    default: break;
    }
    return key.isEmpty() ? kTQIndexUnknownGroupKey : key;
}

// ---- The generator

struct TQIndexGenerator::Caches {
    std::optional<Ref<const Dictionary>> paragraphAttributes;
    std::optional<std::vector<Ref<Dictionary>>> levels;
    std::optional<std::vector<Ref<Dictionary>>> locatorTypes;
    std::unique_ptr<TQIndexLocaleComparator> comparator;
    std::optional<std::optional<QLocale>> locale;
};

TQIndexGenerator::TQIndexGenerator(Ref<const TQIndex> index, TQIndexLocatorsMap locatorsMap,
                                   const TQParagraphDirection* baseParagraphDirection)
    : index_(std::move(index)), locatorsMap_(std::move(locatorsMap)),
      baseParagraphDirection_(baseParagraphDirection ? baseParagraphDirection : TQParagraphDirection::leftToRight()),
      caches_(std::make_unique<Caches>()) {}

TQIndexGenerator::~TQIndexGenerator() = default;

ObjectRef TQIndexGenerator::attribute(const QString& key) const { return index_->indexDisplayAttributeForKey(key); }
bool TQIndexGenerator::boolAttribute(const QString& key) const { return boolOf(attribute(key).get()); }
std::int64_t TQIndexGenerator::intAttribute(const QString& key) const { return numberOf(attribute(key).get()); }
QString TQIndexGenerator::stringAttribute(const QString& key) const { return stringOf(attribute(key).get()); }
Ref<const Dictionary> TQIndexGenerator::dictionaryAttribute(const QString& key) const {
    return dictionaryOf(attribute(key));
}

QLocale TQIndexGenerator::locale() const {
    if (!caches_->locale) {
        const auto* language = objectCast<const TQTextLanguage>(attribute(QStringLiteral("index-language")).get());
        caches_->locale = language ? language->locale() : std::nullopt;
    }
    return caches_->locale->value_or(QLocale::c());
}

const TQIndexLocaleComparator& TQIndexGenerator::comparator() {
    if (!caches_->comparator) {
        locale();
        caches_->comparator = std::make_unique<TQIndexLocaleComparator>(*caches_->locale);
    }
    return *caches_->comparator;
}

Ref<const Dictionary> TQIndexGenerator::indexParagraphAttributes() {
    if (!caches_->paragraphAttributes)
        caches_->paragraphAttributes = Ref<const Dictionary>(dictionaryByRemovingNonTextParagraphOverrides(
            *dictionaryAttribute(QStringLiteral("index-paragraph-attributes"))));
    return *caches_->paragraphAttributes;
}

Ref<const Dictionary> TQIndexGenerator::attributesForIndexLevel(std::uint64_t level) {
    if (!caches_->levels) {
        std::vector<Ref<Dictionary>> levels =
            overlaidEntries(attribute(QStringLiteral("index-layout-level-attributes")));
        double indent = 0;
        for (const Ref<Dictionary>& entry : levels) {
            indent += entry->doubleForKey(QStringLiteral("indent"));
            entry->setObjectForKey(Number::withDouble(indent), QStringLiteral("indent"));
        }
        caches_->levels = std::move(levels);
    }
    if (caches_->levels->empty()) return makeRef<Dictionary>();
    return (*caches_->levels)[std::min<std::size_t>(std::size_t(level), caches_->levels->size() - 1)];
}

Ref<const Dictionary> TQIndexGenerator::locatorTypeAttributesForType(std::int32_t markType) {
    if (!caches_->locatorTypes)
        caches_->locatorTypes = overlaidEntries(attribute(QStringLiteral("index-locator-type-attributes")));
    if (caches_->locatorTypes->empty()) return makeRef<Dictionary>();
    return (*caches_->locatorTypes)[std::min<std::size_t>(std::size_t(std::max(markType, 0)),
                                                          caches_->locatorTypes->size() - 1)];
}

std::int32_t TQIndexGenerator::resolveIndexMarkType(std::int32_t type) {
    if (type == 0) return 0;
    return boolOf(locatorTypeAttributesForType(type)->rawObjectForKey(QStringLiteral("display-separately"))) ? type : 0;
}

TQIndexLocatorList TQIndexGenerator::sortLocators(const TQIndexLocatorList& input) {
    if (input.size() < 2) return input;
    TQIndexLocatorList list = input;
    auto byPage = [](const TQIndexLocator& a, const TQIndexLocator& b) {
        return std::tie(a.pageRangeStart, a.pageNumber, a.pageCount) <
               std::tie(b.pageRangeStart, b.pageNumber, b.pageCount);
    };
    std::stable_sort(list.begin(), list.end(), [&](const TQIndexLocator& a, const TQIndexLocator& b) {
        if (a.markType != b.markType) return a.markType < b.markType;
        return byPage(a, b);
    });
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TQIndexLocator& first = list[i];
        if (!boolOf(
                locatorTypeAttributesForType(first.markType)->rawObjectForKey(QStringLiteral("join-marks-to-ranges"))))
            continue;
        std::int64_t end = first.pageNumber + std::int64_t(first.pageCount);
        std::size_t j = i + 1;
        while (j < list.size() && list[j].markType == first.markType &&
               list[j].pageRangeStart == first.pageRangeStart && list[j].pageNumber <= end + 1) {
            end = std::max(end, list[j].pageNumber + std::int64_t(list[j].pageCount));
            ++j;
        }
        if (j == i + 1) continue;
        list[i] = first.bySettingPageCount(std::uint64_t(end - first.pageNumber));
        list.erase(list.begin() + std::ptrdiff_t(i) + 1, list.begin() + std::ptrdiff_t(j));
    }
    if (list.size() < 2) return list;
    std::stable_sort(list.begin(), list.end(), [&](const TQIndexLocator& a, const TQIndexLocator& b) {
        if (a.markType != b.markType) {
            const std::int32_t ra = resolveIndexMarkType(a.markType);
            const std::int32_t rb = resolveIndexMarkType(b.markType);
            if (ra != rb) {
                const std::int64_t pa =
                    locatorTypeAttributesForType(ra)->intForKey(QStringLiteral("sort-priority"), ra);
                const std::int64_t pb =
                    locatorTypeAttributesForType(rb)->intForKey(QStringLiteral("sort-priority"), rb);
                if (pa != pb) return pa < pb;
            }
        }
        return byPage(a, b);
    });
    return list;
}

Ref<AttributedString> TQIndexGenerator::generateIndex() {
    TQHierarchicalTreeNodeRef tree = buildEffectiveIndexTree();
    tree = buildGroupsInIndexTree(std::move(tree));
    tree = sortIndexTree(std::move(tree));
    tree = renderRecordsInIndexTree(tree);
    tree = resolveIndentationInIndexTree(std::move(tree));
    tree = renderReferencesInIndexTree(std::move(tree));
    return renderIndexFromTree(tree);
}

// Stage 1: the records that contribute something.
TQHierarchicalTreeNodeRef TQIndexGenerator::buildEffectiveIndexTree() {
    const TQHierarchicalTreeNodeRef full = index_->treeRepresentation();
    QSet<QString> inTree;
    full->walkTreeWithIndent(0, [&](std::int64_t, TQHierarchicalTreeNode* node, bool*) {
        if (const TQIndexRecord* record = recordOf(*node)) inTree.insert(record->soupKey());
    });
    return full->filterWithBlock([&](TQHierarchicalTreeNode* node) -> std::int64_t {
        const TQIndexRecord* record = recordOf(*node);
        if (!record) return 1;
        if (record->excludeFromIndex()) return 2;
        if (!record->manualLocators().empty()) return 0;
        if (locatorsMap_.count(record->soupKey())) return 0;
        const QString alias = record->aliasTargetID();
        if (!alias.isEmpty() && locatorsMap_.count(alias)) return 0;
        for (const Ref<const TQIndexRecordCrossReference>& reference : record->references()) {
            if (reference->type()->value() == 1) return 0;
            if (reference->type()->value() == 0 && reference->directReferenceID()) {
                const QString& id = *reference->directReferenceID();
                if (locatorsMap_.count(id) && inTree.contains(id)) return 0;
            }
        }
        return 1;
    });
}

// Stage 2: the top-level records under group nodes.
TQHierarchicalTreeNodeRef TQIndexGenerator::buildGroupsInIndexTree(TQHierarchicalTreeNodeRef tree) {
    if (!tree || !boolAttribute(QStringLiteral("index-group-on"))) return tree;
    const auto handling = std::int32_t(intAttribute(QStringLiteral("index-group-numbers-and-symbols-group-handling")));
    const auto sorting = std::int32_t(intAttribute(QStringLiteral("index-sorting-type")));
    std::vector<TQHierarchicalTreeNodeRef> groups;
    std::map<QString, TQHierarchicalTreeNode*> byKey;
    for (const TQHierarchicalTreeNodeRef& child : tree->subnodes()) {
        const TQIndexRecord* record = recordOf(*child);
        const QString key = record ? TQIndexRecordGroupKey(*record, handling, sorting) : kTQIndexUnknownGroupKey;
        TQHierarchicalTreeNode*& group = byKey[key];
        if (!group) {
            groups.push_back(TQHierarchicalTreeNode::hierarchicalTreeNodeWithContent(String::with(key)));
            group = groups.back().get();
        }
        group->addSubnode(child);
    }
    tree->subnodes() = std::move(groups);
    return tree;
}

// Stage 3: every node's children in order.
TQHierarchicalTreeNodeRef TQIndexGenerator::sortIndexTree(TQHierarchicalTreeNodeRef tree) {
    if (!tree) return tree;
    const auto sorting = std::int32_t(intAttribute(QStringLiteral("index-sorting-type")));
    const TQIndexTextComparison letters = comparator().comparison();
    tree->sortUsingComparator([&](const TQHierarchicalTreeNode& a, const TQHierarchicalTreeNode& b) {
        const TQIndexRecord* ra = recordOf(a);
        const TQIndexRecord* rb = recordOf(b);
        if (ra && rb) {
            bool sortA = false;
            bool sortB = false;
            const QString ta = sortTextOf(*ra, &sortA);
            const QString tb = sortTextOf(*rb, &sortB);
            const int c = TQIndexCompareSortStrings(ta, tb, {sorting, sortA, sortB}, letters);
            if (c) return c;
            return ra->soupKey() < rb->soupKey() ? -1 : ra->soupKey() > rb->soupKey() ? 1 : 0;
        }
        const auto* ka = objectCast<const String>(a.content().get());
        const auto* kb = objectCast<const String>(b.content().get());
        if (ka && kb) {
            const int rankA = TQIndexGroupSortingRank(ka->string());
            const int rankB = TQIndexGroupSortingRank(kb->string());
            if (rankA != rankB) return rankA < rankB ? -1 : 1;
            return letters(ka->string(), kb->string());
        }
        return 0;
    });
    return tree;
}

// Stage 4: records become renderings with their merged locators.
TQHierarchicalTreeNodeRef TQIndexGenerator::renderRecordsInIndexTree(const TQHierarchicalTreeNodeRef& tree) {
    if (!tree) return tree;
    return tree->mapWithBlock([&](const ObjectRef& content) -> ObjectRef {
        auto record = refCast<const TQIndexRecord>(content);
        if (!record) return content;
        auto rendering = makeRef<TQIndexRecordRendering>();
        rendering->record = record;
        const auto own = locatorsMap_.find(record->soupKey());
        TQIndexLocatorList locators = own != locatorsMap_.end() ? own->second : TQIndexLocatorList();
        const QString alias = record->aliasTargetID();
        if (!alias.isEmpty()) {
            const auto target = locatorsMap_.find(alias);
            if (target != locatorsMap_.end() && !target->second.empty()) {
                TQIndexLocatorList merged = target->second;
                merged.insert(merged.end(), locators.begin(), locators.end());
                locators = std::move(merged);
            }
        }
        rendering->locators = sortLocators(locators);
        return rendering;
    });
}

// Stage 5: levels, and which records begin a paragraph of their own.
TQHierarchicalTreeNodeRef TQIndexGenerator::resolveIndentationInIndexTree(TQHierarchicalTreeNodeRef tree) {
    if (!tree) return tree;
    const bool grouped = boolAttribute(QStringLiteral("index-group-on"));
    const std::int64_t base = grouped ? 2 : 1;
    const std::int64_t layoutType = intAttribute(QStringLiteral("index-layout-type"));
    const std::int64_t runInFromLevel = intAttribute(QStringLiteral("index-layout-run-in-from-level"));
    const bool indentMajor = boolAttribute(QStringLiteral("index-layout-indent-major-records"));
    const bool runInFirst = boolAttribute(QStringLiteral("index-layout-run-in-first"));
    bool groupStart = false;
    bool followingLocators = false;
    tree->walkTreeWithIndent(0, [&](std::int64_t depth, TQHierarchicalTreeNode* node, bool*) {
        if (objectCast<const TQIndex>(node->content().get())) {
            groupStart = followingLocators = false;
            return;
        }
        if (objectCast<const String>(node->content().get())) {
            followingLocators = false;
            groupStart = true;
            return;
        }
        TQIndexRecordRendering* r = renderingOf(*node);
        if (!r) return;
        r->firstInGroup = groupStart;
        r->isFollowingLocators = followingLocators;
        r->hasEffectiveSubrecords = !node->subnodes().empty();
        r->level = std::uint64_t(std::max<std::int64_t>(0, depth - base));
        if (groupStart)
            r->layoutIndented = true;
        else if (layoutType == 1)
            r->layoutIndented =
                std::int64_t(r->level) >= runInFromLevel ? indentMajor && r->hasEffectiveSubrecords : true;
        else
            r->layoutIndented = r->level == 1 && !r->isFollowingLocators ? !runInFirst : true;
        followingLocators = !r->locators.empty();
        groupStart = false;
    });
    return tree;
}

// Stage 6: the formatted cross references as nodes of their own.
TQHierarchicalTreeNodeRef TQIndexGenerator::renderReferencesInIndexTree(TQHierarchicalTreeNodeRef tree) {
    if (!tree) return tree;
    // The names from the root down to the rendering of the record, or nothing.
    std::function<bool(TQHierarchicalTreeNode&, const QString&, std::vector<Ref<const AttributedString>>&)> findPath =
        [&](TQHierarchicalTreeNode& node, const QString& id, std::vector<Ref<const AttributedString>>& path) {
            const TQIndexRecordRendering* r = renderingOf(node);
            if (r) path.push_back(withEnd(r->record->name()));
            if (r && r->record->soupKey() == id) return true;
            for (const TQHierarchicalTreeNodeRef& child : node.subnodes())
                if (findPath(*child, id, path)) return true;
            if (r) path.pop_back();
            return false;
        };
    const QLocale where = locale();
    const TQIndexTextComparison compare = comparator().comparison();
    struct Target {
        std::vector<Ref<const AttributedString>> path;
        Ref<const AttributedString> generic;
        QString key() const { return generic ? generic->string() : withoutLast(path.back().get())->string(); }
    };
    std::vector<std::pair<TQHierarchicalTreeNode*, std::vector<TQHierarchicalTreeNodeRef>>> additions;
    std::function<void(TQHierarchicalTreeNode&)> visit = [&](TQHierarchicalTreeNode& node) {
        for (const TQHierarchicalTreeNodeRef& child : node.subnodes()) visit(*child);
        const TQIndexRecordRendering* r = renderingOf(node);
        if (!r) return;
        std::vector<Target> targets;
        for (const Ref<const TQIndexRecordCrossReference>& reference : r->record->references()) {
            if (reference->type()->value() == 1 && reference->genericText()) {
                targets.push_back({{}, reference->genericText()});
            } else if (reference->type()->value() == 0 && reference->directReferenceID()) {
                std::vector<Ref<const AttributedString>> path;
                if (findPath(*tree, *reference->directReferenceID(), path) && !path.empty())
                    targets.push_back({std::move(path), {}});
            }
        }
        if (targets.empty()) return;
        std::stable_sort(targets.begin(), targets.end(), [&](const Target& a, const Target& b) {
            if (bool(a.generic) != bool(b.generic)) return !a.generic;
            return compare(a.key(), b.key()) < 0;
        });
        const bool main = r->level == 0;
        const bool capitalize = boolAttribute(main ? QStringLiteral("index-xref-from-main-capitalize")
                                                   : QStringLiteral("index-xref-from-sub-capitalize"));
        const auto fromFormat = refCast<const TQIndexRecordReferenceFormat>(attribute(
            main ? QStringLiteral("index-xref-from-main-format") : QStringLiteral("index-xref-from-sub-format")));
        const auto prefixText = refCast<const AttributedString>(
            attribute(r->locators.empty() ? QStringLiteral("index-xref-see-prefix")
                                          : QStringLiteral("index-xref-see-also-prefix")));
        std::vector<TQHierarchicalTreeNodeRef> nodes;
        for (const Target& target : targets) {
            Ref<const AttributedString> body;
            if (target.generic) {
                body = withEnd(target.generic);
            } else {
                QString formatKey = QStringLiteral("index-xref-to-sub-format");
                if (target.path.size() == 1)
                    formatKey = QStringLiteral("index-xref-to-main-format");
                else if (target.path.size() == 2 && boolAttribute(QStringLiteral("index-xref-to-sub-same-name-on")) &&
                         withoutLast(target.path.back().get())->string() == r->record->plainName())
                    formatKey = QStringLiteral("index-xref-to-sub-same-name-format");
                const auto format = refCast<const TQIndexRecordReferenceFormat>(attribute(formatKey));
                if (!format) continue;
                body = withEnd(TQIndexRecordReferenceRenderedStringWithRecordHierarchy(format, target.path));
            }
            auto text = withoutLast(prefixText.get());
            text->appendAttributedString(*body);
            Ref<const AttributedString> framed = text;
            if (capitalize) framed = attributedStringByCapitalizingWithLocale(framed, where);
            if (fromFormat)
                framed = TQIndexRecordReferenceRenderedStringWithReferenceBody(fromFormat, *framed);
            else
                framed = withoutLast(framed.get());
            nodes.push_back(TQHierarchicalTreeNode::hierarchicalTreeNodeWithContent(framed));
        }
        additions.emplace_back(&node, std::move(nodes));
    };
    visit(*tree);
    for (auto& [node, nodes] : additions) {
        const TQIndexRecordRendering* r = renderingOf(*node);
        bool anyIndented = false;
        node->walkTreeWithIndent(0, [&](std::int64_t depth, TQHierarchicalTreeNode* n, bool* stop) {
            if (depth == 0) return;
            if (const TQIndexRecordRendering* d = renderingOf(*n); d && d->layoutIndented) anyIndented = *stop = true;
        });
        auto& children = node->subnodes();
        if (r->level == 0 && !anyIndented)
            children.insert(children.end(), nodes.begin(), nodes.end());
        else
            children.insert(children.begin(), nodes.begin(), nodes.end());
    }
    return tree;
}

// ---- Stage 7: the text

namespace {

// The plain text with the attributes of the output's last character less the inline ones.
void appendTrailing(AttributedString& out, const QString& text, const Dictionary& fallback) {
    Ref<const Dictionary> attributes;
    if (out.length())
        attributes = dictionaryByRemovingInlineAttributes(*out.attributesAtIndex(out.length() - 1), false);
    else
        attributes = makeRef<Dictionary>(fallback);
    out.appendAttributedString(AttributedString(text, attributes));
}

}  // namespace

Ref<AttributedString> TQIndexGenerator::renderIndexFromTree(const TQHierarchicalTreeNodeRef& tree) {
    auto out = makeRef<AttributedString>();
    const Ref<const Dictionary> characterAttributes = dictionaryAttribute(QStringLiteral("index-character-attributes"));
    const Ref<Dictionary> emptyParagraph = overlaid(*indexParagraphAttributes(), *characterAttributes);
    if (tree) {
        bool firstGroup = true;
        std::function<void(TQHierarchicalTreeNode&)> write = [&](TQHierarchicalTreeNode& node) {
            const Object* content = node.content().get();
            if (objectCast<const TQIndex>(content)) {
                outputIndexHeading(*out);
            } else if (const auto* key = objectCast<const String>(content)) {
                outputGroup(key->string(), *out, firstGroup);
                firstGroup = false;
            } else if (const TQIndexRecordRendering* r = renderingOf(node)) {
                outputRecord(*r, *out);
            } else if (const auto* reference = objectCast<const AttributedString>(content)) {
                outputReference(*reference, *out);
            }
            for (const TQHierarchicalTreeNodeRef& child : node.subnodes()) write(*child);
        };
        write(*tree);
    }
    if (out->length())
        appendTrailing(*out, returnString(), *emptyParagraph);
    else
        out->appendAttributedString(AttributedString(returnString(), Ref<const Dictionary>(emptyParagraph)));
    const Range whole{0, out->length()};
    out->addAttributesRange(*dictionaryAttribute(QStringLiteral("index-section-attributes")), whole);
    auto direction = makeRef<Dictionary>();
    direction->setObjectForKey(ObjectRef(baseParagraphDirection_), xml_direction);
    direction->setObjectForKey(
        ObjectRef(baseParagraphDirection_->isRTL() ? TQColumnOrder::rightToLeft() : TQColumnOrder::leftToRight()),
        kColumnOrderKey);
    out->addAttributesRange(*direction, whole);
    deepResolveGenericFontsInRange(*out, whole, false);
    return out;
}

void TQIndexGenerator::outputIndexHeading(AttributedString& out) {
    if (!boolAttribute(QStringLiteral("index-heading-on"))) return;
    const std::uint64_t start = out.length();
    out.appendAttributedString(*withoutLast(index_->name().get()));
    out.appendAttributedString(AttributedString(returnString()));
    const Ref<Dictionary> under =
        overlaid(*dictionaryAttribute(QStringLiteral("index-character-attributes")), *indexParagraphAttributes());
    std::vector<std::pair<Range, Ref<const Dictionary>>> runs;
    out.enumerateAttributesInRange(
        {start, out.length() - start}, [&](const AttributedString::Attributes& own, Range range, bool&) {
            runs.emplace_back(range, own ? overlaid(*under, *own) : makeRef<Dictionary>(*under));
        });
    for (const auto& [range, attributes] : runs) out.setAttributesRange(attributes, range);
}

void TQIndexGenerator::outputGroup(const QString& key, AttributedString& out, bool firstGroup) {
    const Ref<const Dictionary> fallback = indexParagraphAttributes();
    if (!firstGroup) appendTrailing(out, returnString(), *fallback);
    const std::uint64_t start = out.length();
    Ref<const AttributedString> heading;
    if (key == kTQIndexNumbersGroupKey)
        heading = refCast<const AttributedString>(attribute(QStringLiteral("index-group-numbers-heading")));
    else if (key == kTQIndexSymbolsGroupKey)
        heading = refCast<const AttributedString>(attribute(QStringLiteral("index-group-symbols-heading")));
    else if (key == kTQIndexNumbersAndSymbolsGroupKey)
        heading = refCast<const AttributedString>(attribute(QStringLiteral("index-group-numbers-and-symbols-heading")));
    else if (const auto format =
                 refCast<const TQIndexGroupFormat>(attribute(QStringLiteral("index-group-heading-format"))))
        heading = TQIndexGroupFormatRenderedString(*format, key);
    else
        heading = makeRef<AttributedString>(key + eotString());
    out.appendAttributedString(*withoutLast(heading.get()));
    Ref<const Dictionary> paragraph;
    if (boolAttribute(QStringLiteral("index-group-heading-on-separate-line"))) {
        appendTrailing(out, returnString(), *fallback);
        paragraph = dictionaryByRemovingNonTextParagraphOverrides(
            *dictionaryAttribute(QStringLiteral("index-group-heading-paragraph-attributes")));
    } else {
        appendTrailing(out, spaceString(), *fallback);
        paragraph = fallback;
    }
    out.addAttributesRange(*paragraph, {start, out.length() - start});
}

void TQIndexGenerator::outputLocatorText(const QString& text, const QString& target, std::int32_t type,
                                         AttributedString& out) {
    const Ref<const Dictionary> typeAttributes = locatorTypeAttributesForType(type);
    const Ref<const Dictionary> characterAttributes = dictionaryOf(typeAttributes->objectForKey(kCharacterAttributes));
    const auto live = makeRef<TQLiveLocator>(text, target);
    out.appendAttributedString(*live->modelString(*characterAttributes));
}

void TQIndexGenerator::outputRecord(const TQIndexRecordRendering& rendering, AttributedString& out) {
    const Ref<const Dictionary> paragraphAttributes = indexParagraphAttributes();
    // Separation; the first record of a text that has nothing before it simply begins it.
    if (out.length()) {
        if (rendering.layoutIndented) {
            if (!rendering.firstInGroup) appendTrailing(out, returnString(), *paragraphAttributes);
        } else if (intAttribute(QStringLiteral("index-layout-type")) == 1) {
            appendTrailing(out,
                           stringAttribute(rendering.isFollowingLocators
                                               ? QStringLiteral("index-layout-run-in-separator")
                                               : QStringLiteral("index-layout-run-in-seperator-no-locators")),
                           *paragraphAttributes);
        } else {
            appendTrailing(out, stringAttribute(QStringLiteral("index-layout-run-in-first-separator")),
                           *paragraphAttributes);
        }
    }
    const bool indented = rendering.layoutIndented || out.length() == 0;
    const std::uint64_t start = out.length();
    const Ref<const Dictionary> level = attributesForIndexLevel(rendering.level);
    const QString prefix = level->stringForKey(QStringLiteral("prefix"));
    if (!prefix.isEmpty()) out.appendAttributedString(AttributedString(prefix));
    out.appendAttributedString(*withoutLast(rendering.record->name().get()));

    const TQIndexManualLocatorList manual = rendering.record->manualLocators();
    if (!rendering.locators.empty() || !manual.empty()) {
        out.appendAttributedString(AttributedString(stringAttribute(QStringLiteral("index-locator-prefix"))));
        const QString separator = stringAttribute(QStringLiteral("index-locator-separator"));
        const QString rangeSeparator = stringAttribute(QStringLiteral("index-locator-range-separator"));
        const auto abbreviation = std::int32_t(intAttribute(QStringLiteral("index-locator-range-abbreviation-type")));
        bool first = true;
        for (const TQIndexLocator& locator : rendering.locators) {
            if (!first) out.appendAttributedString(AttributedString(separator));
            first = false;
            const Ref<const Dictionary> type = locatorTypeAttributesForType(locator.markType);
            outputLocatorText(TQIndexLocatorString(locator, type->stringForKey(QStringLiteral("prefix")),
                                                   type->stringForKey(QStringLiteral("suffix")), abbreviation,
                                                   rangeSeparator),
                              locator.markIdentifier, locator.markType, out);
        }
        for (const Ref<const TQIndexManualLocator>& locator : manual) {
            if (!first) out.appendAttributedString(AttributedString(separator));
            first = false;
            outputLocatorText(locator->content(), QString(), locator->type()->value(), out);
        }
    }
    const Range text{start, out.length() - start};
    if (text.length == 0) return;
    // The level's character attributes under what each run has of its own.
    const Ref<const Dictionary> levelCharacters = dictionaryOf(level->objectForKey(kCharacterAttributes));
    std::vector<std::pair<Range, Ref<const Dictionary>>> runs;
    out.enumerateAttributesInRange(text, [&](const AttributedString::Attributes& own, Range range, bool&) {
        runs.emplace_back(range, own ? overlaid(*levelCharacters, *own) : makeRef<Dictionary>(*levelCharacters));
    });
    for (const auto& [range, attributes] : runs) out.setAttributesRange(attributes, range);

    if (indented) {
        double indent = level->doubleForKey(QStringLiteral("indent"));
        double runOver = level->doubleForKey(QStringLiteral("run-over"));
        if (rendering.level >= 1 && (!rendering.locators.empty() || !manual.empty()) &&
            !rendering.hasEffectiveSubrecords && boolAttribute(QStringLiteral("index-layout-last-level-indent-on"))) {
            indent = double(intAttribute(QStringLiteral("index-layout-last-level-indent")));
            runOver = double(intAttribute(QStringLiteral("index-layout-last-level-run-over")));
        }
        auto paragraph = makeRef<Dictionary>(*paragraphAttributes);
        paragraph->setObjectForKey(TQParagraphMargins::marginsWithStartEndIndent(indent + runOver, 0, indent),
                                   xml_margins);
        paragraph->setObjectForKey(TQTabGroup::emptyGroup(), xml_tab_stops);
        out.addAttributesRange(*paragraph, text);
    } else {
        out.addAttributesRange(*dictionaryByExtractingParagraphAttributes(*out.attributesAtIndex(start - 1)), text);
    }
}

void TQIndexGenerator::outputReference(const AttributedString& reference, AttributedString& out) {
    const std::uint64_t start = out.length();
    out.appendAttributedString(reference);
    out.addAttributesRange(*indexParagraphAttributes(), {start, out.length() - start});
}

}  // namespace kavrit
