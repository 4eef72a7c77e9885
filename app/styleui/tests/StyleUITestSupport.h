#pragma once
// Style sets and clients for the style interface's tests: sets with a style of every kind, the
// support folder in a temporary folder with its style-set files, a front client of the style-set
// manager, a front client of the style managers answering what it is told to.

#include "app/styleui/TQStyleMenuItems.h"
#include "app/styleui/TQStyleSetManager.h"

#include "editing/TQAttributesEditor.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "model/fileformat/TQStyleSetFile.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace kavrit::styleuitest {

// A set holding the character and paragraph styles of the names and one style of each other kind.
inline Ref<TQStyleSet> validSet(const QString& name, const QStringList& characterStyles = {QStringLiteral("Body")},
                                const QStringList& paragraphStyles = {QStringLiteral("Text")}) {
    auto set = makeRef<TQStyleSet>(name);
    for (const QString& style : characterStyles)
        set->addCharacterStyle(TQCharacterStyle::withCharacterStyleName(style));
    for (const QString& style : paragraphStyles)
        set->addParagraphStyle(TQParagraphStyle::withParagraphStyleName(style));
    set->addListStyle(TQListStyle::defaultListStyle()->copyStyle(true));
    set->addSectionStyle(TQSectionStyle::defaultSectionStyle()->copyStyle(true));
    set->addPageStyle(TQPageStyle::defaultPageStyle()->copyStyle(true));
    set->addNoteStyle(TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(
        QStringLiteral("Note"), TQStyleCast<TQCharacterStyle>(ObjectRef(set->characterStyles().front())),
        TQStyleCast<TQParagraphStyle>(ObjectRef(set->paragraphStyles().front()))));
    set->ensureValidSet();
    return set;
}

// A support folder of its own.
struct Support {
    QTemporaryDir dir;
    TQApplicationSupportResourceManager manager{dir.path()};

    QString folder(const QString& name = kTQStyleSetFolder) const { return dir.filePath(name); }
    QString file(const QString& name, const QString& folder = kTQStyleSetFolder) const {
        return dir.filePath(folder + u'/' + name + QStringLiteral(".sset"));
    }
    // The data under "StyleSet:VERSION" of the file NAME.
    void store(const QString& name, const QByteArray& data, std::uint64_t version = 5) const {
        Error error;
        if (!manager.saveResourceWithKeyVersionFolderFileExtension(Data::with(data), kTQStyleSetResourceKey, version,
                                                                   kTQStyleSetFolder, name, kTQStyleSetFileExtension,
                                                                   &error))
            qFatal("cannot store %s: %s", qUtf8Printable(name), qUtf8Printable(error.text()));
    }
    void storeSet(const QString& fileName, const TQStyleSet& set, std::uint64_t version = 5) const {
        store(fileName, TQStyleSetEnvelopeData(set), version);
    }
    void writeRaw(const QString& name, const QByteArray& bytes) const {
        QDir().mkpath(folder());
        QFile out(file(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qUtf8Printable(name));
    }
    // The names of the folder's files, without their extension.
    QStringList files(const QString& folder = kTQStyleSetFolder) const {
        QStringList names = QDir(this->folder(folder)).entryList(QDir::Files, QDir::Name);
        for (QString& name : names) name.chop(5);
        return names;
    }
};

// The titles of the menu's items from the index on: separators "-", captions "[TITLE]".
// An item's title without the key a menu shows after a tab, and that key.
inline QString titleOf(const QAction& item) { return item.text().section(u'\t', 0, 0); }
inline QString shownKey(const QAction& item) { return item.text().section(u'\t', 1); }

inline QStringList titles(const QMenu& menu, int from = 0) {
    QStringList out;
    const QList<QAction*> items = menu.actions();
    for (qsizetype i = from; i < items.size(); ++i) {
        const QAction& item = *items[i];
        if (item.isSeparator())
            out << (item.text().isEmpty() ? QStringLiteral("-") : u'[' + item.text() + u']');
        else
            out << titleOf(item);
    }
    return out;
}

inline QAction* item(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && titleOf(*action) == title) return action;
    return nullptr;
}

inline QAction* itemWithTag(const QMenu& menu, int tag) {
    for (QAction* action : menu.actions())
        if (TQMenuItemTag(*action) == tag) return action;
    return nullptr;
}

class SetClient final : public TQStyleSetManagerClient {
public:
    Ref<TQStyleSet> set;
    bool canSet = true;
    Ref<TQStyleSet> getSelectedStyleSet() override { return set; }
    bool canSetStyleSet() override { return canSet; }
};

// A front client of the style managers; the character kind's variations follow its styles.
class StyleClient final : public TQAttributesEditor, public TQStyleUIClient {
public:
    Ref<TQStyleSet> set;
    TQSelectedStyles selected;
    TQStyleArray privateStyles;
    QString saveName;
    QString nullName;
    bool canEdit = true;
    bool editing = true;
    bool blocker = false;

    QString className() const override { return QStringLiteral("StyleClient"); }
    void statusAdjust(const QString&) override {}
    void registerWithManagers(const QString&) override {}
    void resignWithManagers(const QString&) override {}
    void stringModelChanged(const QString&) override {}
    void selectionChanged(const QString&) override {}
    bool isBlocker() const override { return blocker; }
    TQStyleUIClient* styleUIClient() override { return this; }

    TQStyleSet* styleUIStyleSet() override { return set.get(); }
    TQStyleArray styleUIPrivateStyles() override { return privateStyles; }
    TQSelectedStyles styleUISelectedStyles() override { return selected; }
    QString styleUISaveChangesStyleName() override { return saveName; }
    bool styleUICanEditStyles() override { return canEdit; }
    QString styleUINullStyleName() override { return nullName; }
    bool styleUIEditingEnabled() override { return editing; }
};

// A responder that answers the commands given and records what it performs with its sender.
class RecordingResponder final : public TQCommandResponder {
public:
    std::vector<TQCommandId> answered;
    std::vector<std::pair<TQCommandId, ObjectRef>> performed;
    bool respondsToCommand(TQCommandId command) const override {
        return std::ranges::find(answered, command) != answered.end();
    }
    void performCommand(TQCommandId command) override { performed.emplace_back(command, nullptr); }
    bool performCommandWithSender(TQCommandId command, const TQCommandSender& sender) override {
        if (!respondsToCommand(command)) return false;
        performed.emplace_back(command, sender.representedObject);
        return true;
    }
};

}  // namespace kavrit::styleuitest
