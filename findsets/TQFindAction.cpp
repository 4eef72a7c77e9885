/*
 * Turns find actions, find sets, packed find sets and an index of actions into single-file XML
 * archives and back, and resolves an action's stored style names and overrides into attribute
 * dictionaries. The three record types pair an encoder with a static builder and a static decoding
 * function, and these must agree on the tags defined at the top. Reading goes from the bytes
 * through unarchivedRoot, which gives the builder to the unarchiver, and then through a cast to
 * the expected class. A find set holds identifiers, so its actions stay in a TQFindActionManager.
 * A packed set carries the actions themselves: packing takes them out of one manager, and
 * findSetByAddingPackedActionsToManager puts them into another and returns the matching plain set.
 */
#include "findsets/TQFindAction.h"

#include "findsets/TQFindActionManager.h"

#include "model/fileformat/TQKavritXMLArchiver.h"
#include "model/fileformat/TQXMLMappings.h"
#include "model/strings/TQAttributeExtraction.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "find/TQRegexXML.h"

#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/FileWrapper.h"

#include <algorithm>
#include <array>
#include <exception>

namespace kavrit {

namespace {

// These strings are the file format. Encoder, builder and decoder share the constants, so changing
// a value makes files already written lose that element on reading.
const QString kFindExpressionTag = QStringLiteral("find-expression");
const QString kFindOverridesTag = QStringLiteral("find-overrides");
const QString kFindCharacterStyleNameTag = QStringLiteral("find-character-style-name");
// The find side has no "find-" prefix here, unlike its counterpart "replace-style-set-name".
const QString kFindStyleSetNameTag = QStringLiteral("style-set-name");
const QString kReplaceExpressionTag = QStringLiteral("replace-expression");
const QString kReplaceOverridesTag = QStringLiteral("replace-overrides");
const QString kReplaceCharacterStyleNameTag = QStringLiteral("replace-character-style-name");
const QString kReplaceCharacterStyleIDTag = QStringLiteral("replace-character-style-id");
const QString kReplaceStyleSetNameTag = QStringLiteral("replace-style-set-name");
const QString kMatchLocationTag = QStringLiteral("match-location");
const QString kMatchOptionsTag = QStringLiteral("match-options");
const QString kCommentTag = QStringLiteral("comment");
const QString kFindActionNamesTag = QStringLiteral("find-action-names");
const QString kFindActionsTag = QStringLiteral("find-actions");
// Wraps a list item, both in the identifier list of a find set and in the action list of a packed
// one.
const QString kElementTag = QStringLiteral("element");
const QString kNameKey = QStringLiteral("name");
const QString kObjectKey = QStringLiteral("object");
const QString kIDKey = QStringLiteral("id");

// One row of a flag table: the name of the XML child and the mask it stands for in the stored
// value.
struct Bit {
    const char* tag;
    std::uint16_t value;
};
// The order of the rows is the order in which the children are written, so it need not follow the
// values. A flag without a row here is dropped on writing and stays clear on reading.
constexpr std::array<Bit, 9> kLocationBits{{{"document-text", 1},
                                            {"notes", 2},
                                            {"auto-titles", 4},
                                            {"headers-and-footers", 8},
                                            {"citations", 16},
                                            {"hyperlinks", 32},
                                            {"annotation", 64},
                                            {"selection", 16384},
                                            {"text-boxes", 128}}};
constexpr std::array<Bit, 5> kOptionBits{
    {{"ignore-case", 1}, {"ignore-diacritics", 2}, {"literal", 4}, {"whole-words", 8}, {"from-top", 16}}};

// Writes a boolean child for every row of the table, clear flags included. With the location
// table, a value of 5 (1 + 4) gives true for document-text and auto-titles and false for the other
// seven.
template <std::size_t N>
void encodeBits(TQXMLEncoder& coder, const QString& tag, const std::array<Bit, N>& bits, std::uint16_t value) {
    coder.startChildWithTag(tag);
    for (const Bit& bit : bits) coder.encodeBoolWithTag((value & bit.value) != 0, QString::fromLatin1(bit.tag));
    coder.endChild();
}

// The reverse of encodeBits: it ors together the masks of the rows whose child is a true number.
// With the option table, true for ignore-case and whole-words gives 1 | 8 = 9. A missing child
// counts as clear, and unknown children are ignored.
template <std::size_t N>
std::uint16_t decodeBits(const ObjectRef& object, const std::array<Bit, N>& bits) {
    const auto* read = objectCast<const Dictionary>(object.get());
    // A missing or foreign element gives no flags at all, not the defaults that findAction() sets.
    if (!read) return 0;
    std::uint16_t value = 0;
    for (const Bit& bit : bits) {
        const auto* number = read->valueForKey<Number>(QString::fromLatin1(bit.tag));
        if (number && number->boolValue()) value |= bit.value;
    }
    return value;
}

// Builds the dictionary that decodeBits expects, with a number under each tag. The builder and the
// decoder of one element must be given the same table.
template <std::size_t N>
Ref<TQXMLObjectBuilding> bitsBuilder(const std::array<Bit, N>& bits) {
    TQXMLBuilderMap builders;
    for (const Bit& bit : bits) builders.insert(QString::fromLatin1(bit.tag), numberXMLBuilder());
    return TQXMLDictionaryBuilder::builderWithElementBuilders(std::move(builders));
}

// The tag is opened here and the group writes its own content inside it, so the same group
// encoding serves both the find and the replace element.
void encodeExpression(TQXMLEncoder& coder, const QString& tag, const TQRegexGroup& expression) {
    coder.startChildWithTag(tag);
    expression.encodeWithTQXMLCoder(coder, true);
    coder.endChild();
}

// The elements of the stored group in a new plain group: the outer group's own settings go.
Ref<const TQRegexGroup> plainGroup(const ObjectRef& object) {
    // A missing element or one of another class becomes an empty group, so a damaged expression
    // does not make the whole action unreadable.
    const auto* read = objectCast<const TQRegexGroup>(object.get());
    if (!read) return TQRegexGroup::groupWithElements({});
    return TQRegexGroup::groupWithElements(read->elements());
}

// A missing element and one that is not a string both give a null QString. The callers test with
// isEmpty(), and QString's == treats null and empty as equal, so the difference does not affect
// comparisons of actions.
QString stringOf(const TQXMLDecoder& coder, const QString& key) {
    const ObjectRef object = coder.decodeObjectForKey(key);
    const auto* string = objectCast<const String>(object.get());
    // The string pointer borrows from object, which stays alive until the text has been copied
    // into the result.
    return string ? string->string() : QString();
}

// Shares the decoded dictionary without copying it. A missing or foreign element gives a new empty
// dictionary, so the result can be iterated without a check.
Ref<const Dictionary> dictionaryOf(const TQXMLDecoder& coder, const QString& key) {
    const ObjectRef object = coder.decodeObjectForKey(key);
    if (const auto* dictionary = objectCast<const Dictionary>(object.get())) return Ref<const Dictionary>(dictionary);
    return Dictionary::make();
}

bool sameDictionary(const Dictionary& a, const Dictionary& b) { return a.isEqual(b); }

// The common path of the writing functions below: the root is archived into a file wrapper in
// memory and its bytes are taken out. Nothing is written to disk here.
QByteArray singleFileData(const Object& root) {
    return TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject<TQKavritXMLArchiver>(root)->regularFileContents();
}

Error findSetsFailure(std::int64_t code, const QString& reason) { return Error(kTQFindSetsErrorDomain, code, reason); }

// The root of a single-file archive read with the builder; null with the reason.
ObjectRef unarchivedRoot(const QByteArray& data, Ref<TQXMLObjectBuilding> builder, const QString& what, Error* error) {
    // Empty data is reported on its own, before the unarchiver is called, so that the message
    // names the real cause and not a parsing error.
    if (data.isEmpty()) {
        TQSetError(error,
                   findSetsFailure(kTQFindSetsUnreadableError, QStringLiteral("The %1 file is empty").arg(what)));
        return {};
    }
    // The unarchiver reports into a local error first. The caller's error is then set once, below,
    // with the reason wrapped in a message that names the kind of file.
    Error read;
    ObjectRef root;
    // Exceptions thrown while reading become ordinary errors here, so callers have a null result
    // to test. A thrown object of neither caught type still passes through.
    try {
        root = TQXMLUnarchiver::
            unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
                TQKavritXMLUnarchiver>(FileWrapper::regularFileWithContents(data), std::move(builder), nullptr, nullptr,
                                       false, &read);
    } catch (const Exception& e) {
        read = findSetsFailure(kTQFindSetsUnreadableError, e.reason());
        root.reset();
    } catch (const std::exception& e) {
        read = findSetsFailure(kTQFindSetsUnreadableError, QString::fromUtf8(e.what()));
        root.reset();
    }
    // A null root is what counts as failure. If no reason was recorded, a fallback is used: for a
    // find set the message becomes "The find set file cannot be read: it holds no find set".
    if (!root) {
        const QString why =
            read.isSet() && !read.text().isEmpty() ? read.text() : QStringLiteral("it holds no %1").arg(what);
        TQSetError(error, findSetsFailure(kTQFindSetsUnreadableError,
                                          QStringLiteral("The %1 file cannot be read: %2").arg(what, why)));
    }
    return root;
}

}  // namespace

// ---- TQFindAction

TQFindAction::TQFindAction(TQFindActionFields fields) : f_(std::move(fields)) {
    // The expressions and override dictionaries must not be null after construction: comparing,
    // hashing, encoding and resolving dereference them without a check. Filling them in here also
    // lets callers leave them out of the fields.
    if (!f_.findExpression) f_.findExpression = TQRegexGroup::groupWithElements({});
    if (!f_.replaceExpression) f_.replaceExpression = TQRegexGroup::groupWithElements({});
    if (!f_.findCharacterOverrides) f_.findCharacterOverrides = Dictionary::make();
    if (!f_.replaceOverrides) f_.replaceOverrides = Dictionary::make();
}

// A new action with both sides in the same style set. The expressions and overrides are left out,
// so the constructor makes them empty.
Ref<const TQFindAction> TQFindAction::findAction(const QString& defaultStyleSetName) {
    return makeRef<TQFindAction>(TQFindActionFields{.findStyleSetName = defaultStyleSetName,
                                                    .replaceStyleSetName = defaultStyleSetName,
                                                    .matchLocation = kTQMatchLocationEverywhere,
                                                    .matchOptions = kTQMatchIgnoreCase});
}

// Compares by content the twelve values that the encoder writes, not the pointers. Unpacking
// relies on this: two actions that differ in their comment alone count as different, and the
// packed one then gets a new identifier.
bool TQFindAction::isEqualToFindAction(const TQFindAction& other) const {
    const TQFindActionFields& o = other.f_;
    return f_.findExpression->isEqual(*o.findExpression) &&
           sameDictionary(*f_.findCharacterOverrides, *o.findCharacterOverrides) &&
           f_.findCharacterStyleName == o.findCharacterStyleName && f_.findStyleSetName == o.findStyleSetName &&
           f_.replaceExpression->isEqual(*o.replaceExpression) &&
           sameDictionary(*f_.replaceOverrides, *o.replaceOverrides) &&
           f_.replaceCharacterStyleName == o.replaceCharacterStyleName &&
           f_.replaceCharacterStyleID == o.replaceCharacterStyleID && f_.replaceStyleSetName == o.replaceStyleSetName &&
           f_.matchLocation == o.matchLocation && f_.matchOptions == o.matchOptions && f_.comment == o.comment;
}

// An object of another class fails the cast and is unequal.
bool TQFindAction::isEqual(const Object& other) const {
    const auto* action = dynamic_cast<const TQFindAction*>(&other);
    return action && isEqualToFindAction(*action);
}

// Uses a part of the compared fields, which is enough for equal actions to hash alike. Actions
// that differ only in a style name or an override collide and are told apart by isEqual. The shift
// of the replace hash keeps two identical expressions from cancelling out in the xor, and the
// location is moved above the 16 option bits: location 1 with option 1 contributes 65536 ^ 1 =
// 65537.
std::size_t TQFindAction::hash() const {
    return f_.findExpression->hash() ^ (f_.replaceExpression->hash() << 1) ^ qHash(f_.comment) ^
           (std::size_t(f_.matchLocation) << 16) ^ f_.matchOptions;
}

// The override dictionaries are written through the mapping from internal keys to XML names. A new
// field needs its tag here, in xmlBuilder, and in both the tag list and the field list of
// withTQXMLCoder.
void TQFindAction::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    encodeExpression(coder, kFindExpressionTag, *f_.findExpression);
    coder.encodeDictionaryWithTagKeyMappings(*f_.findCharacterOverrides, kFindOverridesTag,
                                             character_internalToXMLMapping());
    coder.encodeStringWithTag(f_.findCharacterStyleName, kFindCharacterStyleNameTag);
    coder.encodeStringWithTag(f_.findStyleSetName, kFindStyleSetNameTag);
    encodeExpression(coder, kReplaceExpressionTag, *f_.replaceExpression);
    coder.encodeDictionaryWithTagKeyMappings(*f_.replaceOverrides, kReplaceOverridesTag,
                                             character_internalToXMLMapping());
    coder.encodeStringWithTag(f_.replaceCharacterStyleName, kReplaceCharacterStyleNameTag);
    coder.encodeStringWithTag(f_.replaceCharacterStyleID, kReplaceCharacterStyleIDTag);
    coder.encodeStringWithTag(f_.replaceStyleSetName, kReplaceStyleSetNameTag);
    encodeBits(coder, kMatchLocationTag, kLocationBits, f_.matchLocation);
    encodeBits(coder, kMatchOptionsTag, kOptionBits, f_.matchOptions);
    // An empty comment leaves no element, which stringOf later reads back as a null string, equal
    // to the empty one.
    if (!f_.comment.isEmpty()) coder.encodeStringWithTag(f_.comment, kCommentTag);
}

// The builder is made on the first call and shared from then on. It decides what the decoder finds
// under each tag: groups for the expressions, dictionaries for the overrides and flags, strings
// for the rest.
Ref<TQXMLObjectBuilding> TQFindAction::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> builder = [] {
        const Ref<TQXMLObjectBuilding> expression = TQRegexGroupXMLBuilder::builder();
        const Ref<TQXMLObjectBuilding> overrides = characterAttributesDictionaryXMLBuilder();
        const Ref<TQXMLObjectBuilding> string = stringXMLBuilder();
        return Ref<TQXMLObjectBuilding>(TQXMLObjectBuilder::forClass<TQFindAction>({
            {kFindExpressionTag, expression},
            {kFindOverridesTag, overrides},
            {kFindCharacterStyleNameTag, string},
            {kFindStyleSetNameTag, string},
            {kReplaceExpressionTag, expression},
            {kReplaceOverridesTag, overrides},
            {kReplaceCharacterStyleNameTag, string},
            {kReplaceCharacterStyleIDTag, string},
            {kReplaceStyleSetNameTag, string},
            {kMatchLocationTag, bitsBuilder(kLocationBits)},
            {kMatchOptionsTag, bitsBuilder(kOptionBits)},
            {kCommentTag, string},
        }));
    }();
    return builder;
}

Ref<const TQFindAction> TQFindAction::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    // A record without any of the elements is something else.
    static const QString kTags[] = {kFindExpressionTag,
                                    kFindOverridesTag,
                                    kFindCharacterStyleNameTag,
                                    kFindStyleSetNameTag,
                                    kReplaceExpressionTag,
                                    kReplaceOverridesTag,
                                    kReplaceCharacterStyleNameTag,
                                    kReplaceCharacterStyleIDTag,
                                    kReplaceStyleSetNameTag,
                                    kMatchLocationTag,
                                    kMatchOptionsTag,
                                    kCommentTag};
    // One known tag is enough for the record to be accepted.
    if (std::none_of(std::begin(kTags), std::end(kTags),
                     [&coder](const QString& tag) { return coder.containsValueForKey(tag); }))
        return nullptr;
    // Missing elements get neutral values: an empty group, an empty dictionary, a null string or
    // no flags. A record that holds just a comment therefore becomes an action with match location
    // 0, not kTQMatchLocationEverywhere. Designated initializers must stay in the order in which
    // the fields are declared.
    return makeRef<TQFindAction>(TQFindActionFields{
        .findExpression = plainGroup(coder.decodeObjectForKey(kFindExpressionTag)),
        .findCharacterOverrides = dictionaryOf(coder, kFindOverridesTag),
        .findCharacterStyleName = stringOf(coder, kFindCharacterStyleNameTag),
        .findStyleSetName = stringOf(coder, kFindStyleSetNameTag),
        .replaceExpression = plainGroup(coder.decodeObjectForKey(kReplaceExpressionTag)),
        .replaceOverrides = dictionaryOf(coder, kReplaceOverridesTag),
        .replaceCharacterStyleName = stringOf(coder, kReplaceCharacterStyleNameTag),
        .replaceCharacterStyleID = stringOf(coder, kReplaceCharacterStyleIDTag),
        .replaceStyleSetName = stringOf(coder, kReplaceStyleSetNameTag),
        .matchLocation = decodeBits(coder.decodeObjectForKey(kMatchLocationTag), kLocationBits),
        .matchOptions = decodeBits(coder.decodeObjectForKey(kMatchOptionsTag), kOptionBits),
        .comment = stringOf(coder, kCommentTag),
    });
}

// Builds the attributes of one side in three layers: the base dictionary, then the named character
// style, then the overrides. Both styleSet and environment may be null, and that lookup is then
// skipped.
static Ref<Dictionary> resolvedSideAttributes(const Dictionary& overrides, const QString& styleName,
                                              const QString& styleID, const TQStyleSet* styleSet,
                                              TQStyleEnvironment* environment, TQFindStyleCreation creation) {
    const Ref<Dictionary> attributes = nullCharacterAttributesDictionary(true);
    if (!styleName.isEmpty()) {
        // The style set is searched by name alone and comes first. The style ID matters just for
        // the environment lookup and for a newly made style.
        Ref<TQStyle> style = styleSet ? styleSet->matchCharacterStyleWithName(styleName) : nullptr;
        // An empty ID is passed as no ID, so the environment is not asked for a style whose ID is
        // the empty string.
        if (!style && environment)
            style = environment->styleWithNameOrIDOfKind(
                styleName, styleID.isEmpty() ? std::nullopt : std::optional<QString>(styleID), TQStyleKind::Character);
        // The new style lives in the returned dictionary; this function adds it to neither the
        // style set nor the environment. With any other creation mode a missing style leaves the
        // key as the base dictionary had it.
        if (!style && creation == TQFindStyleCreation::WhenMissing) {
            const Ref<TQCharacterStyle> made = TQCharacterStyle::withCharacterStyleName(styleName);
            if (!styleID.isEmpty()) made->setStyleID(styleID);
            style = made;
        }
        if (style) attributes->setObjectForKey(style, kCharacterStyleKey);
    }
    // The overrides go in last so that they win over the base values, and over the style too if
    // they hold kCharacterStyleKey.
    for (const auto& [key, value] : overrides) attributes->setObjectForKey(value, key);
    return attributes;
}

// Picks the style set for a stored name: the scope's own set if its name matches, then the global
// one, then the scope's set as a fallback. With a scope set "Draft" and the stored name "Print",
// the global lookup is asked for "Print", and "Draft" is used if it finds nothing. The result is
// null when the scope has no set and the lookup gives none.
static Ref<TQStyleSet> namedStyleSet(const QString& name, const TQFindActionStyleScope& scope) {
    if (scope.styleSet && scope.styleSet->name() == name) return scope.styleSet;
    if (!scope.globalStyleSetNamed) return scope.styleSet;
    const Ref<TQStyleSet> global = scope.globalStyleSetNamed(name);
    return global ? global : scope.styleSet;
}

Ref<TQStyleSet> TQFindAction::findStyleSet(const TQFindActionStyleScope& scope) const {
    return namedStyleSet(f_.findStyleSetName, scope);
}

Ref<TQStyleSet> TQFindAction::replaceStyleSet(const TQFindActionStyleScope& scope) const {
    return namedStyleSet(f_.replaceStyleSetName, scope);
}

// The find side stores no style ID, so it passes an empty one. A style name that matches nothing
// still yields a new style of that name, so the named style is not silently left out of the
// attributes.
Ref<Dictionary> TQFindAction::resolvedFindAttributes(const TQStyleSet* styleSet,
                                                     TQStyleEnvironment* environment) const {
    return resolvedSideAttributes(*f_.findCharacterOverrides, f_.findCharacterStyleName, {}, styleSet, environment,
                                  TQFindStyleCreation::WhenMissing);
}

// Here the creation mode is the caller's choice, so a missing replace style can also be left out
// of the result.
Ref<Dictionary> TQFindAction::resolvedReplaceAttributes(const TQStyleSet* styleSet, TQStyleEnvironment* environment,
                                                        TQFindStyleCreation creation) const {
    return resolvedSideAttributes(*f_.replaceOverrides, f_.replaceCharacterStyleName, f_.replaceCharacterStyleID,
                                  styleSet, environment, creation);
}

// Resolves the style set from the scope first. The temporary reference lives until the end of the
// whole expression, so the raw pointer stays valid during the call.
Ref<Dictionary> TQFindAction::resolvedReplaceAttributes(const TQFindActionStyleScope& scope) const {
    return resolvedReplaceAttributes(replaceStyleSet(scope).get(), scope.environment);
}

// ---- TQFindSet

bool TQFindSet::isEqual(const Object& other) const {
    // Order and repetition count: the set of a, b is not equal to that of b, a.
    const auto* set = dynamic_cast<const TQFindSet*>(&other);
    return set && set->findActions_ == findActions_;
}

// Writes the identifiers in order and nothing of the actions, so the file is of use just with a
// manager that knows them.
void TQFindSet::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    const Ref<Array> identifiers = Array::make();
    for (const QString& identifier : findActions_) identifiers->addObject(String::with(identifier));
    coder.encodeArrayWithTagElementTags(*identifiers, kFindActionNamesTag, kElementTag);
}

Ref<TQXMLObjectBuilding> TQFindSet::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> builder = TQXMLObjectBuilder::forClass<TQFindSet>(
        {{kFindActionNamesTag, TQXMLNSArrayBuilder::builderWithElementBuilder(stringXMLBuilder())}});
    return builder;
}

Ref<const TQFindSet> TQFindSet::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    // Another record's root is not a find set.
    if (!coder.containsValueForKey(kFindActionNamesTag)) return nullptr;
    // Items that are not strings are skipped. An empty list gives an empty set, while a missing
    // list gave null above.
    std::vector<QString> identifiers;
    const ObjectRef object = coder.decodeObjectForKey(kFindActionNamesTag);
    if (const auto* array = objectCast<const Array>(object.get()))
        for (const ObjectRef& item : *array)
            if (const auto* string = objectCast<const String>(item.get())) identifiers.push_back(string->string());
    return makeRef<TQFindSet>(std::move(identifiers));
}

// ---- TQPackedFindSet

Ref<const TQPackedFindSet> TQPackedFindSet::packing(const TQFindSet& set, TQFindActionManager& manager) {
    // The entries follow the order of the set, repeats included. An identifier unknown to the
    // manager is dropped without an error, so the packed set can be shorter than its source, or
    // empty.
    std::vector<TQPackedFindAction> entries;
    for (const QString& identifier : set.findActions()) {
        const Ref<const TQFindAction> action = manager.findActionWithID(identifier);
        if (!action) continue;
        QString name = manager.findActionNameWithID(identifier);
        // Tests for null and not for empty, so an action whose name is an empty string keeps it.
        if (name.isNull()) name = QStringLiteral("unknown");
        entries.push_back({.identifier = identifier, .name = std::move(name), .action = action});
    }
    return makeRef<TQPackedFindSet>(std::move(entries));
}

// Adds the packed actions to the manager and returns a set of the identifiers they ended up with.
// For a valid identifier A: if A is free, the action is stored under A; if A holds an equal
// action, that one is reused; if A holds a different one, the packed action gets a generated
// identifier. With newIdentifiers every action is stored under a generated identifier, even if an
// equal one exists.
Ref<const TQFindSet> TQPackedFindSet::findSetByAddingPackedActionsToManager(TQFindActionManager& manager,
                                                                            bool newIdentifiers) const {
    std::vector<QString> identifiers;
    for (const TQPackedFindAction& entry : findActions_) {
        // An identifier of another stored action is never taken over: the packed action gets its own.
        const Ref<const TQFindAction> stored =
            !newIdentifiers && TQFindActionManager::isValidIdentifier(entry.identifier)
                ? manager.findActionWithID(entry.identifier)
                : Ref<const TQFindAction>();
        const bool otherAction = stored && !stored->isEqualToFindAction(*entry.action);
        const QString identifier =
            newIdentifiers || !TQFindActionManager::isValidIdentifier(entry.identifier) || otherAction
                ? manager.generateUniqueID()
                : entry.identifier;
        // When an equal action is already stored, nothing is added and its present name stays,
        // even if the packed name differs. The identifier still goes into the result, so the order
        // and number of entries match the packed set.
        if (!manager.hasFindActionWithID(identifier)) manager.addFindAction(*entry.action, identifier, entry.name);
        identifiers.push_back(identifier);
    }
    // An empty packed set gives null, not an empty find set, so callers must check the result.
    if (identifiers.empty()) return nullptr;
    return makeRef<TQFindSet>(std::move(identifiers));
}

// Each element holds the name, the action and the identifier. The action writes its fields
// straight into the object child with the encoder a standalone action uses. Every started child
// must be ended at its own level, or what follows would be nested in the wrong place.
void TQPackedFindSet::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.startChildWithTag(kFindActionsTag);
    for (const TQPackedFindAction& entry : findActions_) {
        coder.startChildWithTag(kElementTag);
        coder.encodeStringWithTag(entry.name, kNameKey);
        coder.startChildWithTag(kObjectKey);
        entry.action->encodeWithTQXMLCoder(coder);
        coder.endChild();
        coder.encodeStringWithTag(entry.identifier, kIDKey);
        coder.endChild();
    }
    coder.endChild();
}

// The object child is built with the action's own builder, so the decoder finds a finished
// TQFindAction inside a plain dictionary.
Ref<TQXMLObjectBuilding> TQPackedFindSet::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> builder = [] {
        const Ref<TQXMLObjectBuilding> entry = TQXMLDictionaryBuilder::builderWithElementBuilders(
            {{kNameKey, stringXMLBuilder()}, {kObjectKey, TQFindAction::xmlBuilder()}, {kIDKey, stringXMLBuilder()}});
        return Ref<TQXMLObjectBuilding>(TQXMLObjectBuilder::forClass<TQPackedFindSet>(
            {{kFindActionsTag, TQXMLNSArrayBuilder::builderWithElementBuilder(entry)}}));
    }();
    return builder;
}

Ref<const TQPackedFindSet> TQPackedFindSet::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    if (!coder.containsValueForKey(kFindActionsTag)) return nullptr;
    // An empty list is accepted here and gives an empty packed set.
    std::vector<TQPackedFindAction> entries;
    const ObjectRef object = coder.decodeObjectForKey(kFindActionsTag);
    if (const auto* array = objectCast<const Array>(object.get())) {
        for (const ObjectRef& item : *array) {
            const auto* entry = objectCast<const Dictionary>(item.get());
            const auto* action = entry ? entry->valueForKey<TQFindAction>(kObjectKey) : nullptr;
            const auto* identifier = entry ? entry->valueForKey<String>(kIDKey) : nullptr;
            // An entry without its action or identifier makes the whole set unreadable (below).
            if (!action || !identifier) return nullptr;
            // The name is optional, unlike the action and the identifier: an entry without one is
            // kept with a null name.
            const auto* name = entry->valueForKey<String>(kNameKey);
            // The new reference shares ownership of the action, which keeps it alive after the
            // decoded array is released on return.
            entries.push_back({.identifier = identifier->string(),
                               .name = name ? name->string() : QString(),
                               .action = Ref<const TQFindAction>(action)});
        }
    }
    return makeRef<TQPackedFindSet>(std::move(entries));
}

// ---- Files

QByteArray TQFindActionFileData(const TQFindAction& action) { return singleFileData(action); }

// Two kinds of failure reach the caller: unarchivedRoot sets kTQFindSetsUnreadableError, and a
// root of another class gives kTQFindSetsWrongRootError. Either way the result is null.
Ref<const TQFindAction> TQFindActionWithFileData(const QByteArray& data, Error* error) {
    const ObjectRef root = unarchivedRoot(data, TQFindAction::xmlBuilder(), QStringLiteral("find action"), error);
    if (!root) return nullptr;
    const auto* action = objectCast<const TQFindAction>(root.get());
    if (!action) {
        TQSetError(error, findSetsFailure(kTQFindSetsWrongRootError, QStringLiteral("The file holds no find action")));
        return nullptr;
    }
    // Takes a reference of its own before root is released at the end of the function.
    return Ref<const TQFindAction>(action);
}

QByteArray TQFindSetFileData(const TQFindSet& set) { return singleFileData(set); }

// Plain and packed sets are stored under different tags, find-action-names and find-actions, so
// the bytes of one do not decode as the other.
Ref<const TQFindSet> TQFindSetWithFileData(const QByteArray& data, Error* error) {
    const ObjectRef root = unarchivedRoot(data, TQFindSet::xmlBuilder(), QStringLiteral("find set"), error);
    if (!root) return nullptr;
    const auto* set = objectCast<const TQFindSet>(root.get());
    if (!set) {
        TQSetError(error, findSetsFailure(kTQFindSetsWrongRootError, QStringLiteral("The file holds no find set")));
        return nullptr;
    }
    return Ref<const TQFindSet>(set);
}

QByteArray TQPackedFindSetFileData(const TQPackedFindSet& set) { return singleFileData(set); }

// An unreadable file is reported as a "find set", the same wording as for a plain set; the
// wrong-root message is the one that says "packed".
Ref<const TQPackedFindSet> TQPackedFindSetWithFileData(const QByteArray& data, Error* error) {
    const ObjectRef root = unarchivedRoot(data, TQPackedFindSet::xmlBuilder(), QStringLiteral("find set"), error);
    if (!root) return nullptr;
    const auto* set = objectCast<const TQPackedFindSet>(root.get());
    if (!set) {
        TQSetError(error,
                   findSetsFailure(kTQFindSetsWrongRootError, QStringLiteral("The file holds no packed find set")));
        return nullptr;
    }
    return Ref<const TQPackedFindSet>(set);
}

// The index is a plain array of dictionaries with an identifier and a name, in the order given. It
// has no record class, so its builder sits in the reading function below and must use the same two
// keys.
QByteArray TQFindActionIndexFileData(const std::vector<TQFindActionIndexEntry>& entries) {
    const Ref<Array> array = Array::make();
    for (const TQFindActionIndexEntry& entry : entries) {
        const Ref<Dictionary> item = Dictionary::make();
        item->setObjectForKey(String::with(entry.identifier), kIDKey);
        item->setObjectForKey(String::with(entry.name), kNameKey);
        array->addObject(item);
    }
    return singleFileData(*array);
}

// Returns false with the reason on failure and then leaves entries untouched. entries may be null,
// in which case the data is just checked. An index with no items is valid and gives an empty list.
bool TQFindActionIndexWithFileData(const QByteArray& data, std::vector<TQFindActionIndexEntry>* entries, Error* error) {
    static const Ref<TQXMLObjectBuilding> builder =
        TQXMLNSArrayBuilder::builderWithElementBuilder(TQXMLDictionaryBuilder::builderWithElementBuilders(
            {{kIDKey, stringXMLBuilder()}, {kNameKey, stringXMLBuilder()}}));
    const ObjectRef root = unarchivedRoot(data, builder, QStringLiteral("find action index"), error);
    if (!root) return false;
    const auto* array = objectCast<const Array>(root.get());
    if (!array) {
        TQSetError(error,
                   findSetsFailure(kTQFindSetsWrongRootError, QStringLiteral("The file holds no find action index")));
        return false;
    }
    std::vector<TQFindActionIndexEntry> read;
    for (const ObjectRef& item : *array) {
        const auto* entry = objectCast<const Dictionary>(item.get());
        const auto* identifier = entry ? entry->valueForKey<String>(kIDKey) : nullptr;
        // One entry without an identifier rejects the whole index, so a caller does not get a
        // partial list.
        if (!identifier) {
            TQSetError(error,
                       findSetsFailure(kTQFindSetsBadEntryError,
                                       QStringLiteral("The find action index holds an entry without an identifier")));
            return false;
        }
        const auto* name = entry->valueForKey<String>(kNameKey);
        // A missing name falls back to the identifier: an entry holding just the id "a1" is read
        // with the name "a1". A name that is present but empty stays empty.
        read.push_back({.identifier = identifier->string(), .name = name ? name->string() : identifier->string()});
    }
    // The list is handed over after the last entry has passed, and it replaces whatever the
    // caller's vector held.
    if (entries) *entries = std::move(read);
    return true;
}

}  // namespace kavrit
