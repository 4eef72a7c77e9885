#pragma once
// kavrit-convert: converts a document between the forms the program reads and writes. The input
// (an RTF file, a DOCX document, an OPML outline or a Kavrit document in any of its forms) is told
// by its content and extension, the output format by OUT's extension (.kavrit, .rtf, .txt, .opml,
// .pdf) or by --to; --dump prints what a document reads as. Packages are written zipped unless
// --folder is given. A request the tool cannot carry out (an unknown option or output format)
// ends with exit status 2, an input that cannot be read or an output that cannot be written with
// 1 and its reason; nothing is written then, and an existing file or folder is never replaced by
// something of the other kind. The command line and its help are runKavritConvert's. The readers
// ask the global edit delegate for languages and the default style set: a program without the
// application installs a TQConvertGlobalDelegate first.

#include "model/strings/TQEditGlobalDelegate.h"

#include <QString>
#include <QStringList>

namespace kavrit {

// The global edit delegate of the tool: the none language by default, the languages of the RTF
// language codes of a small table (registered on first use), one style set for the document.
class TQConvertGlobalDelegate final : public TQEditGlobalDelegate {
public:
    TQConvertGlobalDelegate();

    QString learnedWordListFilePath() const override { return {}; }
    Ref<TQTextLanguage> defaultLanguage() const override;
    Ref<TQStyleSet> getDefaultStyleSet() const override { return styleSet_; }
    Ref<const TQAutotitleSetup> getDefaultAutotitleSetup(const TQStyleSet& styleSet) const override;
    // Null for a code the table does not hold.
    Ref<TQTextLanguage> languageForRTFLanguageCode(std::int32_t code) const override;
    // 1024 (no language) for a language the table does not hold.
    std::int32_t rtfLanguageCodeForLanguage(const TQTextLanguage& language) const override;
    // Through the shared RTF font mapping, never with its panel.
    bool resolveRTFFontTable(Object& fontTable, bool checkPostscriptNames, bool blockPanel) const override;
    Ref<const TQColorValue> defaultHyperlinkColor() const override;

private:
    Ref<TQStyleSet> styleSet_;
};

// Runs the command (arguments without the program name); out and err receive what it prints.
// 0 success, 1 a failure, 2 a usage error.
int runKavritConvert(const QStringList& arguments, QString& out, QString& err);

}  // namespace kavrit
