#include "tools/convert/ConvertTool.h"
#include "tools/convert/ConvertExports.h"
#include "tools/convert/ConvertPackage.h"
#include "tools/convert/ConvertToRTF.h"

#include "interchange/docx/TQDXIImporter.h"
#include "interchange/rtf/TQRTFDocumentBuilder.h"
#include "interchange/rtf/TQRTFFontManager.h"
#include "interchange/rtf/TQRTFParser.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "model/strings/TQAttributeResolution.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTextModel.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQStyleSet.h"
#include "model/styles/TQTab.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQPrintInfo.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/ReadLimits.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <array>

namespace kavrit {

namespace {

const char* const kUsage =
    "usage: kavrit-convert IN.rtf|IN.docx OUT.kavrit\n"
    "       kavrit-convert --dump IN.rtf|IN.docx\n"
    "       kavrit-convert IN.kavrit OUT.rtf\n"
    "\n"
    "Reads the RTF file IN.rtf, or the DOCX package IN.docx (by its extension), and writes the\n"
    "document package OUT.kavrit (a package folder), atomically: nothing is written when the input\n"
    "cannot be read. With --dump, prints what the file reads as instead, one line each: the change\n"
    "authors, then each paragraph's attributes followed by its runs (text, font, size, bold, italic,\n"
    "underline, colours, language, direction, revisions with their authors and times).\n"
    "With OUT.rtf (by its extension), writes the document IN.kavrit as RTF.\n";

struct Failure {
    QString reason;
};

// What a reader made of the input.
struct Imported {
    Ref<const AttributedString> text;
    Size pageSize{612, 792};
    std::vector<Ref<TQNoteStream>> noteStreams;
    std::vector<Ref<const TQChangeAuthor>> authors;
    bool trackChanges = false;
};

// RTF language codes (Windows locale identifiers) of the languages the tool knows.
struct LanguageRow {
    std::int32_t code;
    const char* identifier;
    const char* name;
    std::uint32_t openTypeTag;
};

constexpr std::uint32_t tag(const char (&t)[5]) {
    return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
           std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint32_t(std::uint8_t(t[3]));
}

constexpr LanguageRow kLanguages[] = {
    {1033, "en_US", "English (United States)", tag("ENG ")},
    {2057, "en_GB", "English (United Kingdom)", tag("ENG ")},
    {1025, "ar", "Arabic", tag("ARA ")},
    {1037, "he", "Hebrew", tag("IWR ")},
    {1036, "fr_FR", "French", tag("FRA ")},
    {1031, "de_DE", "German", tag("DEU ")},
    {3082, "es_ES", "Spanish", tag("ESP ")},
    {1034, "es_ES", "Spanish", tag("ESP ")},
    {1040, "it_IT", "Italian", tag("ITA ")},
    {1043, "nl_NL", "Dutch", tag("NLD ")},
    {1046, "pt_BR", "Portuguese (Brazil)", tag("PTG ")},
    {2070, "pt_PT", "Portuguese", tag("PTG ")},
    {1049, "ru_RU", "Russian", tag("RUS ")},
    {1058, "uk_UA", "Ukrainian", tag("UKR ")},
    {1045, "pl_PL", "Polish", tag("PLK ")},
    {1029, "cs_CZ", "Czech", tag("CSY ")},
    {1038, "hu_HU", "Hungarian", tag("HUN ")},
    {1048, "ro_RO", "Romanian", tag("ROM ")},
    {1032, "el_GR", "Greek", tag("ELL ")},
    {1055, "tr_TR", "Turkish", tag("TRK ")},
    {1053, "sv_SE", "Swedish", tag("SVE ")},
    {1030, "da_DK", "Danish", tag("DAN ")},
    {1044, "nb_NO", "Norwegian", tag("NOR ")},
    {1035, "fi_FI", "Finnish", tag("FIN ")},
    {1065, "fa_IR", "Persian", tag("FAR ")},
    {1054, "th_TH", "Thai", tag("THA ")},
    {1081, "hi_IN", "Hindi", tag("HIN ")},
    {1041, "ja_JP", "Japanese", tag("JAN ")},
    {2052, "zh_CN", "Chinese (Simplified)", tag("ZHS ")},
    {1028, "zh_TW", "Chinese (Traditional)", tag("ZHT ")},
    {1042, "ko_KR", "Korean", tag("KOR ")},
};

QString shownText(QStringView text) {
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u'\\' || u == u'"' || (u >= 0xE000 && u <= 0xF8FF))
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString number(double value) { return QString::number(value, 'g', 6); }

QString colorText(const Object* value) {
    const auto* color = objectCast<const TQColorValue>(value);
    if (!color) return QStringLiteral("none");
    const TQRGBAColor c = color->rgba();
    const auto byte = [](double v) { return QStringLiteral("%1").arg(qRound(v * 255), 2, 16, QLatin1Char('0')); };
    return u'#' + byte(c.Red) + byte(c.Green) + byte(c.Blue);
}

QString enumValue(const Object* value) {
    const auto* e = dynamic_cast<const TQEnum*>(value);
    return e ? QString::number(e->value()) : QStringLiteral("-");
}

QString timeText(double timeStamp) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(timeStamp) + 978307200, Qt::UTC).toString(Qt::ISODate);
}

QString revisionText(const char* kind, const Object* value) {
    const auto* record = objectCast<const TQCharacterInsertionDeletion>(value);
    if (!record) return {};
    return QStringLiteral(" %1=\"%2\"@%3")
        .arg(QLatin1String(kind), record->author() ? shownText(record->author()->name()) : QString(),
             timeText(record->timeStamp()));
}

QString paragraphLine(const Dictionary& a) {
    QString line = QStringLiteral("paragraph");
    if (const auto* m = objectCast<const TQParagraphMargins>(resolveParagraphAttribute(a, xml_margins).get()))
        line +=
            QStringLiteral(" start=%1 end=%2 indent=%3").arg(number(m->start()), number(m->end()), number(m->indent()));
    static const char* const alignments[] = {"start", "center", "end", "justify"};
    const ObjectRef alignment = resolveParagraphAttribute(a, xml_alignment);
    const auto* al = objectCast<const TQParagraphAlignment>(alignment.get());
    line += QStringLiteral(" align=%1")
                .arg(al && al->value() >= 0 && al->value() < 4 ? QLatin1String(alignments[al->value()])
                                                               : QLatin1String("-"));
    const auto* direction = objectCast<const TQParagraphDirection>(resolveParagraphAttribute(a, xml_direction).get());
    line += QStringLiteral(" direction=%1").arg(direction && direction->value() == 1 ? u"rtl" : u"ltr");
    if (const auto* s = objectCast<const TQLineSpacing>(resolveParagraphAttribute(a, xml_line_spacing).get()))
        line += QStringLiteral(" spacing=%1:%2").arg(s->method() == 1 ? u"fixed" : u"auto", number(s->number()));
    for (const auto& [key, name] : {std::pair{xml_space_above, "above"}, std::pair{xml_space_below, "below"}})
        if (const auto* f = objectCast<const TQFloat>(resolveParagraphAttribute(a, key).get()))
            if (f->number() != 0) line += QStringLiteral(" %1=%2").arg(QLatin1String(name), number(f->number()));
    if (const auto* level = a.valueForKey<TQListLevel>(kListLevel))
        if (const auto* list = a.valueForKey<TQListStyle>(kListStyleKey)) {
            const Ref<const TQListLevelAttributes> attributes = list->listLevelAttributesForLevel(level->value());
            line += QStringLiteral(" list=\"%1\":%2:%3:%4")
                        .arg(shownText(list->name()))
                        .arg(level->value())
                        .arg(attributes ? attributes->symbolType() : -1)
                        .arg(attributes ? attributes->symbolFormat() : -1);
        }
    if (const auto* tabs = objectCast<const TQTabGroup>(resolveParagraphAttribute(a, xml_tab_stops).get())) {
        QStringList shown;
        for (const auto& t : tabs->array())
            // Default tabs (regular, no leader, at the default spacing) are not listed one by one.
            shown << QStringLiteral("%1:%2:%3")
                         .arg(enumValue(t->type()), number(t->position()), enumValue(t->leaderType()));
        line += QStringLiteral(" tabs=%1").arg(shown.isEmpty() ? QStringLiteral("none") : shown.join(u','));
    }
    return line;
}

QString runLine(const QString& text, const Dictionary& a) {
    QString line = QStringLiteral("  run \"%1\"").arg(shownText(text));
    const Ref<const TQCharacterFont> font = resolveMainFont(a);
    const QString face = font && font->face() ? *font->face() : QString();
    line += QStringLiteral(" font=\"%1\" face=\"%2\"").arg(font && font->family() ? *font->family() : QString(), face);
    const auto* size = objectCast<const Number>(resolveCharacterAttribute(a, kCharacterMainSizeKey).get());
    line += QStringLiteral(" size=%1").arg(size ? number(size->doubleValue()) : QStringLiteral("-"));
    const QString generic = TQCharacterFont::faceNameToGenericFaceName(face);
    line += QStringLiteral(" bold=%1 italic=%2")
                .arg(generic.contains(u"Bold") ? 1 : 0)
                .arg(generic.contains(u"Italic") ? 1 : 0);
    line += QStringLiteral(" underline=%1/%2")
                .arg(enumValue(resolveCharacterAttribute(a, kCharacterLineTypeKey).get()),
                     enumValue(resolveCharacterAttribute(a, kCharacterLineStrokeTypeKey).get()));
    line += QStringLiteral(" color=%1").arg(colorText(resolveCharacterAttribute(a, kCharacterColorKey).get()));
    const auto* background =
        objectCast<const TQFillType>(resolveCharacterAttribute(a, kCharacterBackgroundTypeKey).get());
    if (background && background->value() != 0)
        line += QStringLiteral(" background=%1")
                    .arg(colorText(resolveCharacterAttribute(a, kCharacterBackgroundColorKey).get()));
    const Ref<const TQTextLanguage> language = resolveTextLanguage(a);
    line += QStringLiteral(" language=%1").arg(language ? language->identifier() : QStringLiteral("-"));
    const auto* direction = objectCast<const TQParagraphDirection>(resolveParagraphAttribute(a, xml_direction).get());
    line += QStringLiteral(" direction=%1").arg(direction && direction->value() == 1 ? u"rtl" : u"ltr");
    line += revisionText("inserted", a.rawObjectForKey(kCharacterInsertionKey));
    line += revisionText("deleted", a.rawObjectForKey(kCharacterDeletionKey));
    return line;
}

QString dump(const Imported& imported) {
    QString out;
    for (const auto& author : imported.authors)
        out += QStringLiteral("author %1 \"%2\" color=%3\n")
                   .arg(author->authorID())
                   .arg(shownText(author->name()))
                   .arg(author->color() ? author->color()->value() : 0);
    const AttributedString& text = *imported.text;
    const QString& string = text.string();
    std::uint64_t start = 0;
    while (start < text.length()) {
        std::uint64_t end = start;
        while (end < text.length() && string.at(static_cast<qsizetype>(end)) != u'\r') ++end;
        if (end < text.length()) ++end;  // the paragraph break belongs to its paragraph
        out += paragraphLine(*text.attributesAtIndex(start)) + u'\n';
        for (std::uint64_t offset = start; offset < end;) {
            Range run;
            const AttributedString::Attributes a =
                text.attributesAtIndexLongestEffectiveRangeInRange(offset, &run, Range{start, end - start});
            out += runLine(string.mid(static_cast<qsizetype>(run.location), static_cast<qsizetype>(run.length)), *a) +
                   u'\n';
            offset = run.end();
        }
        start = end;
    }
    return out;
}

QByteArray readInput(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Failure{QStringLiteral("%1: %2").arg(path, file.errorString())};
    if (file.size() > kMaxReadFileSize)
        throw Failure{QStringLiteral("%1: larger than %2 bytes").arg(path).arg(kMaxReadFileSize)};
    return file.readAll();
}

Imported readRTF(const QString& path, const Ref<TQStyleSet>& styleSet) {
    const QByteArray data = readInput(path);
    auto builder = makeRef<TQRTFDocumentBuilderImp>(TQDocumentStyleEnvironment::styleEnvironmentWithStyleSet(styleSet));
    builder->setDefaultAuthorNameColor(QStringLiteral("unknown"), TQAuthorColor::authorColorWithValue(0));
    // A command-line conversion asks nobody: the automatic font choices apply.
    builder->setBlockFontMatchingPanel(true);
    try {
        TQRTFParserImp parser(data, *builder, nullptr, nullptr);
        parser.parseRTF();
        builder->buildStyles(nullptr);
    } catch (const Exception& e) {
        throw Failure{QStringLiteral("%1: not a valid RTF file: %2").arg(path, e.reason())};
    }
    return Imported{builder->text(), Size{builder->pageWidth(), builder->pageHeight()}, builder->noteStreams(),
                    builder->changeAuthors(), builder->trackChangesOn()};
}

Imported readDOCX(const QString& path, const Ref<TQStyleSet>& styleSet) {
    if (!QFileInfo(path).isFile()) throw Failure{QStringLiteral("%1: no such file").arg(path)};
    TQDXIImporter importer(path, {.styleSet = styleSet});
    if (!importer.runImport())
        throw Failure{QStringLiteral("%1: not a readable DOCX package: %2").arg(path, importer.error().text())};
    return Imported{importer.documentString(), importer.pageSize(), importer.noteStreams(), {}, false};
}

Imported read(const QString& path, const Ref<TQStyleSet>& styleSet) {
    return path.endsWith(QStringLiteral(".docx"), Qt::CaseInsensitive) ? readDOCX(path, styleSet)
                                                                       : readRTF(path, styleSet);
}

void write(const Imported& imported, const Ref<TQStyleSet>& styleSet, const QString& path) {
    TQNoteStreamList streams;
    for (const Ref<TQNoteStream>& stream : imported.noteStreams) streams.push_back(stream);
    const auto container = makeRef<TQNoteStreamContainer>(std::move(streams), TQFloat::floatWithNumber(60),
                                                          TQBool::yes(), TQBool::no(), nullptr, nullptr);
    const auto model = makeRef<TQTextModel>(*imported.text, container, makeRef<TQAutotitleSetup>(styleSet.get()),
                                            styleSet, nullptr, nullptr, TQIndexList{}, nullptr, 0);
    auto dictionary = Dictionary::make();
    dictionary->setObjectForKey(model, kDocumentDictTextModelKey);
    auto setup = TQKavritDocumentSetup::defaultDocumentSetup();
    setup->setPaperSize(imported.pageSize);
    dictionary->setObjectForKey(setup, kDocumentDictDocumentSetupKey);
    if (imported.trackChanges) {
        auto track = Dictionary::make();
        track->setObjectForKey(String::with(stringWithTrackChangesMode(1)), kTrackChangesModeKey);
        std::vector<ObjectRef> authors(imported.authors.begin(), imported.authors.end());
        track->setObjectForKey(Array::make(std::move(authors)), kTrackChangesAuthorsKey);
        dictionary->setObjectForKey(track, kDocumentDictTrackChangesKey);
    }
    Error error;
    if (!TQConvertWritePackage(*dictionary, path, &error))
        throw Failure{QStringLiteral("%1: %2").arg(path, error.text())};
}

int run(const QStringList& arguments, QString& out) {
    const Ref<TQStyleSet> styleSet = TQEditGlobalDelegateManager::delegate().getDefaultStyleSet();
    if (arguments.size() == 2 && arguments[0] == QStringLiteral("--dump")) {
        out += dump(read(arguments[1], styleSet));
        return 0;
    }
    if (arguments.size() != 2 || arguments[0].startsWith(u'-') || arguments[1].startsWith(u'-')) return 2;
    if (arguments[1].endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive)) {
        QString err;
        if (convertDocumentToRTF(arguments[0], arguments[1], err) != 0) throw Failure{err.trimmed()};
        return 0;
    }
    write(read(arguments[0], styleSet), styleSet, arguments[1]);
    return 0;
}

}  // namespace

// ---- TQConvertGlobalDelegate

TQConvertGlobalDelegate::TQConvertGlobalDelegate() : styleSet_(makeRef<TQStyleSet>(QStringLiteral("Converted"))) {}

bool TQConvertGlobalDelegate::resolveRTFFontTable(Object& fontTable, bool checkPostscriptNames, bool) const {
    auto* table = objectCast<TQRTIFFontTable>(&fontTable);
    return !table || TQRTFFontManager::sharedManager().resolveFontTable(*table, checkPostscriptNames, true);
}

Ref<TQTextLanguage> TQConvertGlobalDelegate::defaultLanguage() const { return TQTextLanguage::noneLanguage(); }

Ref<const TQAutotitleSetup> TQConvertGlobalDelegate::getDefaultAutotitleSetup(const TQStyleSet& styleSet) const {
    return makeRef<TQAutotitleSetup>(&styleSet);
}

Ref<TQTextLanguage> TQConvertGlobalDelegate::languageForRTFLanguageCode(std::int32_t code) const {
    for (const LanguageRow& row : kLanguages) {
        if (row.code != code) continue;
        const QString identifier = QString::fromLatin1(row.identifier);
        if (Ref<TQTextLanguage> known = TQTextLanguage::registeredLanguageWithIdentifier(identifier)) return known;
        auto language =
            makeRef<TQTextLanguage>(QString::fromUtf8(row.name), identifier, row.openTypeTag, identifier, std::nullopt);
        if (Ref<TQTextLanguage> registered = TQTextLanguage::matchAndRegisterInContext(language)) return registered;
        return language;
    }
    return nullptr;
}

std::int32_t TQConvertGlobalDelegate::rtfLanguageCodeForLanguage(const TQTextLanguage& language) const {
    for (const LanguageRow& row : kLanguages)
        if (language.identifier() == QLatin1String(row.identifier)) return row.code;
    return 1024;
}

Ref<const TQColorValue> TQConvertGlobalDelegate::defaultHyperlinkColor() const {
    return TQColorValue::withRGBA(0, 0, 1, 1);
}

int runKavritConvert(const QStringList& arguments, QString& out, QString& err) {
    if (const std::optional<int> status = runConvertExport(arguments, out, err)) {
        if (*status == 2) err += QString::fromLatin1(kUsage) + QString::fromLatin1(kTQConvertExportsUsage);
        return *status;
    }
    try {
        const int status = run(arguments, out);
        if (status == 2) err += QString::fromLatin1(kUsage) + QString::fromLatin1(kTQConvertExportsUsage);
        return status;
    } catch (const Failure& failure) {
        out.clear();
        err += failure.reason + u'\n';
        return 1;
    }
}

}  // namespace kavrit
