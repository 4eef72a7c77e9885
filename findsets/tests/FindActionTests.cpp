/*
 * Exercises the path from a find action in memory to file data and back, then from a packed set
 * into a manager, and lastly from style names on an action to style objects. The record tests work
 * on bytes alone: they write an action, index or set, sometimes cut or swap one XML element, and
 * look at what the reader returns or refuses. The fixture tests share a manager over a temporary
 * folder, or a document style set with an environment and a callback for global sets. The free
 * helpers build small actions and edit the bytes, so the tests state little more than the values
 * they expect.
 */
#include "findsets/TQFindAction.h"
#include "findsets/TQFindActionManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"

#include "platform/foundation/FileWrapper.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// The expression fields take a group, so even a single piece of text is wrapped as a group of one
// literal element.
Ref<const TQRegexGroup> literal(const QString& text) {
    return TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(text)});
}

// An empty replace text leaves the replace expression null instead of making a group around an
// empty literal, so the plain call gives an action that has just a find side.
Ref<const TQFindAction> actionFinding(const QString& find, const QString& replace = {}) {
    return makeRef<TQFindAction>(TQFindActionFields{.findExpression = literal(find),
                                                    .replaceExpression = replace.isEmpty() ? nullptr : literal(replace),
                                                    .matchLocation = kTQMatchLocationEverywhere,
                                                    .matchOptions = kTQMatchIgnoreCase});
}

// The tags of the root record's direct children in a single-file archive.
QStringList rootChildTags(const QByteArray& data) {
    // rootDepth has three states: -1 until the root is met, its depth while inside it, and 0 once
    // it has closed. With a root at depth 2, a tag at depth 3 is collected and one at depth 4 is
    // passed over. The reader also counts as at its end after a parse error, so broken XML yields
    // the tags seen so far.
    QXmlStreamReader xml(data);
    QStringList tags;
    int depth = 0;
    int rootDepth = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            // The first root counts; a nested or later element of that name fails the -1 test and
            // cannot restart the collection.
            if (rootDepth < 0 && xml.name() == u"root")
                rootDepth = depth;
            else if (rootDepth > 0 && depth == rootDepth + 1)
                tags << xml.name().toString();
        } else if (xml.isEndElement()) {
            // This comparison has to come before the decrement, since depth still stands for the
            // closing element here. Setting 0 and not -1 keeps whatever follows the root out of
            // the list.
            if (depth == rootDepth) rootDepth = 0;
            --depth;
        }
    }
    return tags;
}

// The file form of an action with one element replaced (or removed, with an empty replacement).
QByteArray withElement(const QByteArray& data, const QByteArray& tag, const QByteArray& replacement) {
    // The tag must be in the data, and the first place where it follows a "<" must be the element
    // meant, because the match is on the leading characters of the name. It is given without the
    // bracket so that elements with attributes are found too.
    const qsizetype from = data.indexOf("<" + tag);
    const QByteArray end = "</" + tag + ">";
    qsizetype to = data.indexOf(end, from);
    // Without a closing tag the element is taken to be self-closed, and the cut ends after its
    // "/>", hence the 2. For "<a/>" starting at 0, "/>" is found at 2 and the cut ends at 4.
    to = to < 0 ? data.indexOf("/>", from) + 2 : to + end.size();
    QByteArray changed = data;
    changed.replace(from, to - from, replacement);
    return changed;
}

// Fixes the shape of the stored record: an action with nothing set still writes its eleven
// elements, and the comment is the one that appears just when there is text for it.
TEST(FindActionRecord, EmptyActionWritesElevenElementsAndReadsBackEqual) {
    const Ref<const TQFindAction> empty = TQFindAction::findAction(QStringLiteral("Default"));
    const QByteArray data = TQFindActionFileData(*empty);
    const QStringList tags = rootChildTags(data);
    EXPECT_EQ(tags.size(), 11) << tags.join(u' ').toStdString();
    EXPECT_FALSE(tags.contains(QStringLiteral("comment")));

    Error error;
    const Ref<const TQFindAction> back = TQFindActionWithFileData(data, &error);
    ASSERT_TRUE(back) << error.text().toStdString();
    EXPECT_TRUE(back->isEqualToFindAction(*empty));
    // QString equality treats null and empty as the same, so this accepts either.
    EXPECT_EQ(back->comment(), QString());
    // An element that is absent reads as 0, as the next test shows, so 255 and 1 here mean that
    // both values really went through the file.
    EXPECT_EQ(back->matchLocation(), 255);
    EXPECT_EQ(back->matchOptions(), 1);

    // The fields are copied, one is changed and a new action is built from them, which leaves the
    // first action as it was for comparison.
    const Ref<const TQFindAction> commented = makeRef<TQFindAction>([&] {
        TQFindActionFields fields = empty->fields();
        // The characters <, & and > have a meaning in XML, so this comment comes back whole only
        // if writing escapes them and reading undoes it.
        fields.comment = QStringLiteral("spelling < & >");
        return fields;
    }());
    const QByteArray withComment = TQFindActionFileData(*commented);
    // Eleven elements as before plus the comment make twelve.
    EXPECT_EQ(rootChildTags(withComment).size(), 12);
    EXPECT_EQ(TQFindActionWithFileData(withComment, nullptr)->comment(), QStringLiteral("spelling < & >"));
}

TEST(FindActionRecord, MissingElementsReadAsOffOrEmpty) {
    // The base record has location 255 and options 1. Cases that edit one of the two elements
    // expect the other to keep that value, which shows that a gap in one does not disturb its
    // neighbour.
    const QByteArray data = TQFindActionFileData(*actionFinding(QStringLiteral("x")));
    struct Case {
        const char* what;
        QByteArray data;
        std::uint16_t location;
        std::uint16_t options;
    };
    // Locations combine by adding bits: notes alone read as 2, so notes and headers together are 2
    // + 8 = 10. The last two cases are written and read without editing, to show that such mixed
    // values pass through unchanged.
    const Case cases[] = {
        {"no match-location", withElement(data, "match-location", {}), 0, 1},
        {"no match-options", withElement(data, "match-options", {}), 255, 0},
        {"location with notes only",
         withElement(data, "match-location", "<match-location><notes value=\"yes\"/></match-location>"), 2, 1},
        // A location no scope item names is kept as it is, never widened to everywhere.
        {"notes and headers",
         TQFindActionFileData(*makeRef<TQFindAction>(TQFindActionFields{.matchLocation = 10, .matchOptions = 1})), 10,
         1},
        {"text and selection",
         TQFindActionFileData(*makeRef<TQFindAction>(TQFindActionFields{.matchLocation = 16385, .matchOptions = 1})),
         16385, 1},
    };
    for (const Case& c : cases) {
        Error error;
        const Ref<const TQFindAction> read = TQFindActionWithFileData(c.data, &error);
        // Each message carries the case's label, since the line number is the same for the whole
        // table.
        ASSERT_TRUE(read) << c.what << ": " << error.text().toStdString();
        EXPECT_EQ(read->matchLocation(), c.location) << c.what;
        EXPECT_EQ(read->matchOptions(), c.options) << c.what;
    }
    // Two elements are taken out of the same record, the inner call first, so the reader meets
    // both gaps at once.
    const Ref<const TQFindAction> bare = TQFindActionWithFileData(
        withElement(withElement(data, "replace-character-style-id", {}), "replace-expression", {}), nullptr);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->replaceCharacterStyleID(), QString());
    // The call goes straight through the pointer, so a missing replace expression must read as an
    // empty group and not as null.
    EXPECT_TRUE(bare->replaceExpression()->isEmpty());
}

TEST(FindActionRecord, StoredOuterGroupLosesItsNameButKeepsItsElements) {
    // This nested group serves to produce a record that has a find expression element; the element
    // itself is swapped for a handwritten one before reading.
    const Ref<const TQRegexGroup> named = TQRegexGroup::groupWithElements(
        {TQRegexLiteral::literalWithString(QStringLiteral("colour"))}, {.name = QStringLiteral("word")});
    const QByteArray data = TQFindActionFileData(
        *makeRef<TQFindAction>(TQFindActionFields{.findExpression = TQRegexGroup::groupWithElements({named})}));
    // The outer element carries a name and a negation in the data. Both must be dropped while the
    // text inside is kept, so the group read is plain and still finds "colour".
    const Ref<const TQFindAction> read = TQFindActionWithFileData(
        withElement(data, "find-expression", "<find-expression name=\"word\" negated=\"yes\">colour</find-expression>"),
        nullptr);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->findExpression()->name().isEmpty());
    EXPECT_FALSE(read->findExpression()->negated());
    EXPECT_EQ(read->findExpression()->plainTextRepresentation(true), QStringLiteral("colour"));
}

// A refusal has two parts here, a null or false result and an error text that is not empty, and
// the tests ask for both.
TEST(FindActionRecord, ReadersRefuseWhatIsNotTheirRecordWithAReason) {
    const QByteArray action = TQFindActionFileData(*actionFinding(QStringLiteral("x")));
    const QByteArray index = TQFindActionIndexFileData({{.identifier = "FA-1", .name = "one"}});
    const QByteArray set = TQPackedFindSetFileData(
        TQPackedFindSet({{.identifier = "FA-1", .name = "one", .action = actionFinding(QStringLiteral("x"))}}));
    // Both edited records are still well formed; they lack one required part each, the action of a
    // packed entry and the identifier of an index entry.
    const QByteArray noAction = withElement(set, "object", {});
    const QByteArray noID = withElement(index, "id", {});
    struct Case {
        const char* what;
        QByteArray data;
    };
    // The last case is a sound archive holding a different record, so reading must check what kind
    // of record the root is and not merely that the XML parses.
    const Case cases[] = {
        {"empty", {}},
        {"not XML", "\x89PNG\r\n"},
        {"truncated", action.left(action.size() / 2)},
        {"index as action", index},
    };
    for (const Case& c : cases) {
        // A new Error for each case means that a reason left by the case before cannot satisfy the
        // check.
        Error error;
        EXPECT_FALSE(TQFindActionWithFileData(c.data, &error)) << c.what;
        EXPECT_FALSE(error.text().isEmpty()) << c.what;
    }
    Error error;
    EXPECT_FALSE(TQPackedFindSetWithFileData(noAction, &error));
    EXPECT_FALSE(error.text().isEmpty());
    EXPECT_FALSE(TQPackedFindSetWithFileData(action, &error));
    EXPECT_FALSE(error.text().isEmpty());
    // The list starts with one entry so that a refusal can be seen to leave it there, and a later
    // success to replace it and not append to it.
    std::vector<TQFindActionIndexEntry> entries{{.identifier = "kept"}};
    EXPECT_FALSE(TQFindActionIndexWithFileData(noID, &entries, &error));
    EXPECT_FALSE(error.text().isEmpty());
    EXPECT_EQ(entries.size(), 1u) << "a refused index leaves the list given alone";
    // The same list is used again: "kept" must be gone and the single entry of the index must be
    // what remains.
    EXPECT_TRUE(TQFindActionIndexWithFileData(index, &entries, &error));
    EXPECT_EQ(entries, (std::vector<TQFindActionIndexEntry>{{.identifier = "FA-1", .name = "one"}}));
}

TEST(FindActionRecord, FindSetRoundTrips) {
    const TQFindSet set({QStringLiteral("FA-1"), QStringLiteral("FA-2")});
    // Goes through the general archiver and unarchiver with the set's own builder, so it covers
    // the object's XML form without the file data functions.
    QByteArray data =
        TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject<TQXMLArchiver>(set)->regularFileContents();
    const ObjectRef back = TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<TQXMLUnarchiver>(
        FileWrapper::regularFileWithContents(data), TQFindSet::xmlBuilder(), nullptr);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(set));
}

// The order of the members matters: they are built from top to bottom, so the folder exists before
// the resource manager takes its path, and they are destroyed in reverse, so the folder goes last.
// Each test gets a new fixture and with it an empty store.
class PackedFindSets : public testing::Test {
protected:
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.path()};
    TQFindActionManager manager{support};
};

TEST_F(PackedFindSets, PackingSkipsActionsWithoutAFile) {
    ASSERT_TRUE(manager.addFindAction(*actionFinding("a"), QStringLiteral("FA-A"), QStringLiteral("Alpha")));
    ASSERT_TRUE(manager.addFindAction(*actionFinding("c"), QStringLiteral("FA-C"), QStringLiteral("Gamma")));
    // The middle identifier was not added to the manager. It is left out without failing the whole
    // packing, and the other two keep their order, so FA-C moves from position 2 to 1.
    const Ref<const TQPackedFindSet> packed =
        TQPackedFindSet::packing(TQFindSet({"FA-A", "FA-MISSING", "FA-C"}), manager);
    ASSERT_EQ(packed->findActions().size(), 2u);
    EXPECT_EQ(packed->findActions()[0].name, QStringLiteral("Alpha"));
    EXPECT_EQ(packed->findActions()[1].identifier, QStringLiteral("FA-C"));

    // With nothing to unpack there is no set to return, so callers must expect null whichever way
    // the flag is set.
    EXPECT_FALSE(TQPackedFindSet({}).findSetByAddingPackedActionsToManager(manager, false));
    EXPECT_FALSE(TQPackedFindSet({}).findSetByAddingPackedActionsToManager(manager, true));
}

TEST_F(PackedFindSets, UnpackingKeepsOrRenewsIdentifiers) {
    ASSERT_TRUE(manager.addFindAction(*actionFinding("mine"), QStringLiteral("FA-A"), QStringLiteral("Mine")));
    ASSERT_TRUE(manager.addFindAction(*actionFinding("same"), QStringLiteral("FA-S"), QStringLiteral("Same")));
    // Four situations against a store that holds FA-A and FA-S: an identifier taken by a different
    // action, a free one, one that is a path and not a plain name, and one whose stored action has
    // the same content.
    const TQPackedFindSet packed({
        {.identifier = "FA-A", .name = "Theirs", .action = actionFinding("theirs")},
        {.identifier = "FA-B", .name = "New", .action = actionFinding("new")},
        {.identifier = "../../escape", .name = "Outside", .action = actionFinding("out")},
        {.identifier = "FA-S", .name = "Same elsewhere", .action = actionFinding("same")},
    });

    // With false, an identifier is kept where it can be. The result lists one identifier per
    // packed entry in packed order, which is what the positions checked below rely on.
    const Ref<const TQFindSet> kept = packed.findSetByAddingPackedActionsToManager(manager, false);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->findActions().size(), 4u);
    EXPECT_NE(kept->findActions()[0], QStringLiteral("FA-A")) << "another action's identifier is not taken over";
    EXPECT_EQ(manager.findActionNameWithID("FA-A"), QStringLiteral("Mine")) << "a stored action is left alone";
    EXPECT_EQ(manager.findActionNameWithID(kept->findActions()[0]), QStringLiteral("Theirs"));
    EXPECT_EQ(manager.findActionNameWithID("FA-B"), QStringLiteral("New"));
    EXPECT_TRUE(kept->findActions()[2].startsWith("FA-")) << kept->findActions()[2].toStdString();
    // The identifier must not have been used as a path: no file of that name may turn up in the
    // root folder.
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/escape.findact"));
    EXPECT_EQ(manager.findActionNameWithID(kept->findActions()[2]), QStringLiteral("Outside"));
    // The packed name "Same elsewhere" differs from the stored "Same", so what counts as the same
    // action is its content and not its name.
    EXPECT_EQ(kept->findActions()[3], QStringLiteral("FA-S")) << "the same action is listed as stored";
    EXPECT_EQ(manager.findActionNameWithID("FA-S"), QStringLiteral("Same"));

    // With true, new identifiers are given out, even for entries that the first unpacking has
    // already stored.
    const Ref<const TQFindSet> renewed = packed.findSetByAddingPackedActionsToManager(manager, true);
    ASSERT_TRUE(renewed);
    for (const QString& identifier : renewed->findActions()) {
        EXPECT_TRUE(identifier != "FA-A" && identifier != "FA-B") << identifier.toStdString();
        EXPECT_TRUE(manager.hasFindActionWithID(identifier));
    }
    // Two actions were there at first. Keeping identifiers added three, as FA-S was reused, which
    // makes 5; renewing added all four again, which makes 9.
    EXPECT_EQ(manager.allActions().size(), 9u);
}

TEST_F(PackedFindSets, TextLanguageInOverridesSurvivesAFileRoundTrip) {
    const Ref<TQTextLanguage> welsh = makeRef<TQTextLanguage>(QStringLiteral("Welsh"), QStringLiteral("cy-findsets"), 0,
                                                              QStringLiteral("cy"), std::nullopt);
    // The language is stored in the overrides as an object and not as a string, so the file has to
    // carry enough to rebuild it.
    const Ref<Dictionary> overrides = Dictionary::make();
    overrides->setObjectForKey(welsh, kTextLanguageKey);
    const Ref<const TQFindAction> action = makeRef<TQFindAction>(
        TQFindActionFields{.findExpression = literal("bore da"), .findCharacterOverrides = overrides});
    Error error;
    const Ref<const TQPackedFindSet> back = TQPackedFindSetWithFileData(
        TQPackedFindSetFileData(TQPackedFindSet({{.identifier = "FA-1", .name = "greeting", .action = action}})),
        &error);
    ASSERT_TRUE(back) << error.text().toStdString();
    ASSERT_EQ(back->findActions().size(), 1u);
    const auto* language =
        back->findActions()[0].action->findCharacterOverrides()->valueForKey<TQTextLanguage>(kTextLanguageKey);
    // The lookup gives null when the key has no such value, so this has to hold before the
    // identifier is read.
    ASSERT_TRUE(language);
    EXPECT_EQ(language->identifier(), QStringLiteral("cy-findsets"));
    EXPECT_EQ(back->findActions()[0].name, QStringLiteral("greeting"));
}

// A document's set "Doc" with "Emphasis", a private style "Marginal" beside it, the global "Book"
// with "Strong", and the default set.
class FindActionStyles : public testing::Test {
protected:
    // The identifier is set by hand so that tests can name a style by a known value such as CS-M.
    static Ref<TQCharacterStyle> style(const QString& name, const QString& styleID) {
        const Ref<TQCharacterStyle> made = TQCharacterStyle::withCharacterStyleName(name);
        made->setStyleID(styleID);
        return made;
    }
    // The sets and styles already exist from their member initialisers. The environment is made
    // before the scope because the scope is given its pointer.
    void SetUp() override {
        doc->addCharacterStyle(emphasis);
        book->addCharacterStyle(strong);
        TQStyleArraysByKind privateStyles;
        // Marginal goes into the private styles and into neither set, so finding it proves that
        // the environment was searched.
        privateStyles[static_cast<std::size_t>(TQStyleKind::Character)].push_back(marginal);
        environment = makeRef<TQDocumentStyleEnvironment>(doc, 2, privateStyles, std::array<bool, 5>{});
        // This callback knows Book alone and answers any other name, "Doc" included, with the
        // default set. The fallback for an unknown set therefore comes from here.
        scope = {.styleSet = doc, .environment = environment.get(), .globalStyleSetNamed = [this](const QString& name) {
                     return name == book->name() ? book : defaultSet;
                 }};
    }
    // An argument passed as {} leaves that field empty, so a test fills in just the side it is
    // about.
    static Ref<const TQFindAction> naming(const QString& findStyle, const QString& replaceStyle,
                                          const QString& replaceID, const QString& replaceSet) {
        return makeRef<TQFindAction>(TQFindActionFields{.findCharacterStyleName = findStyle,
                                                        .replaceCharacterStyleName = replaceStyle,
                                                        .replaceCharacterStyleID = replaceID,
                                                        .replaceStyleSetName = replaceSet});
    }
    // Gives null when the attributes hold no character style, which several tests use to show that
    // nothing was resolved.
    static const TQStyle* styleOf(const Dictionary& attributes) {
        return attributes.valueForKey<TQStyle>(kCharacterStyleKey);
    }

    const Ref<TQStyleSet> doc = makeRef<TQStyleSet>(QStringLiteral("Doc"));
    const Ref<TQStyleSet> book = makeRef<TQStyleSet>(QStringLiteral("Book"));
    const Ref<TQStyleSet> defaultSet = makeRef<TQStyleSet>(QStringLiteral("Default"));
    const Ref<TQCharacterStyle> emphasis = style(QStringLiteral("Emphasis"), QStringLiteral("CS-E"));
    const Ref<TQCharacterStyle> strong = style(QStringLiteral("Strong"), QStringLiteral("CS-S"));
    const Ref<TQCharacterStyle> marginal = style(QStringLiteral("Marginal"), QStringLiteral("CS-M"));
    Ref<TQDocumentStyleEnvironment> environment;
    TQFindActionStyleScope scope;
};

TEST_F(FindActionStyles, TheReplaceSideTakesItsOwnStyleSet) {
    struct Case {
        const char* setName;
        const char* expected;
    };
    // The callback would return Default for "Doc", so getting Doc shows that the document's own
    // set is compared by name first. "Gone" matches nothing and ends at the callback's default.
    for (const Case& c : {Case{"Doc", "Doc"}, Case{"Book", "Book"}, Case{"Gone", "Default"}}) {
        const Ref<const TQFindAction> action = naming({}, {}, {}, QString::fromUtf8(c.setName));
        EXPECT_EQ(action->replaceStyleSet(scope)->name(), QString::fromUtf8(c.expected)) << c.setName;
    }
    // Without a callback the name Book cannot be looked up, and the result falls back to the
    // document's set instead of null.
    scope.globalStyleSetNamed = nullptr;
    EXPECT_EQ(naming({}, {}, {}, QStringLiteral("Book"))->replaceStyleSet(scope), doc)
        << "no global sets: the document's";
}

TEST_F(FindActionStyles, NamesResolveInTheSetThenTheDocumentsStylesThenAreMadeWhenAsked) {
    // The find side: the set's, the document's private style, else a new style of the name.
    EXPECT_EQ(styleOf(*naming("Emphasis", {}, {}, {})->resolvedFindAttributes(doc.get(), environment.get())),
              emphasis.get());
    // The dictionary is a temporary that ends with this statement. That is enough here because the
    // fixture holds the style; the made styles further down need a named dictionary to keep them
    // alive.
    EXPECT_EQ(styleOf(*naming("Marginal", {}, {}, {})->resolvedFindAttributes(doc.get(), environment.get())),
              marginal.get());
    // The made style lives in the attributes.
    const Ref<Dictionary> found = naming("Nowhere", {}, {}, {})->resolvedFindAttributes(doc.get(), environment.get());
    const TQStyle* made = styleOf(*found);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->styleName(), QStringLiteral("Nowhere"));
    EXPECT_FALSE(doc->containsCharacterStyle(*made)) << "made for the field, not added to the set";
    // An empty name means no style at all, so nothing is made for it.
    EXPECT_FALSE(styleOf(*naming({}, {}, {}, {})->resolvedFindAttributes(doc.get(), environment.get())));

    // The replace side: by name or ID among the document's styles; made only when asked, with its ID.
    EXPECT_EQ(styleOf(*naming({}, "Renamed", "CS-M", "Doc")->resolvedReplaceAttributes(scope)), marginal.get());
    // Neither the name nor the identifier exists, and this form does not create styles, so the
    // attributes stay without one.
    EXPECT_FALSE(styleOf(*naming({}, "Nowhere", "CS-N", "Doc")->resolvedReplaceAttributes(scope)));
    const Ref<Dictionary> replaced =
        naming({}, "Nowhere", "CS-N", "Doc")
            ->resolvedReplaceAttributes(doc.get(), environment.get(), TQFindStyleCreation::WhenMissing);
    // The identifier must be carried over as well as the name, so that the new style can later be
    // found by either.
    const TQStyle* recreated = styleOf(*replaced);
    ASSERT_TRUE(recreated);
    EXPECT_EQ(recreated->styleName(), QStringLiteral("Nowhere"));
    EXPECT_EQ(recreated->styleID(), QStringLiteral("CS-N"));
    // A style of the action's global set that the document lacks comes from that set.
    EXPECT_EQ(styleOf(*naming({}, "Strong", "CS-S", "Book")->resolvedReplaceAttributes(scope)), strong.get());
}

}  // namespace
}  // namespace kavrit
