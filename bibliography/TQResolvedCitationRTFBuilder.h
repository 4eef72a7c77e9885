#pragma once
// A resolved citation's RTF (the reference manager's answer) as model text: the tokenizer's events
// kept on a stack of formatting states (bold, italic, underline, superscript, subscript, small
// caps, font size, the fallbacks after a Unicode escape), the characters written in the base
// attributes formatted directly or by the citation style mappings' character styles, and the
// result enclosed in the bracket the manager asked for. One builder serves one citation.
//
// Usage: TQCitationBuilderServices::installed()->makeResolvedCitationRTFBuilder(...), parsed by
// the RTF reader's parser, then buildResultWithBracketCharacterPartialEncloseSuperscript.

#include "interchange/rtf/TQRTFParser.h"

#include "model/strings/TQBibliographyScan.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQResolvedCitationRTFBuilderState {
public:
    TQResolvedCitationRTFBuilderState(Ref<const Dictionary> baseAttributes, ObjectRef styleMappings);

    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool smallcaps = false;
    // 1 superscript, -1 subscript, 0 none.
    std::int32_t supersub = 0;
    // Points; 0 for none.
    std::int32_t fontSizeOverride = 0;
    // The fallback characters after a Unicode escape.
    std::int32_t skipAfterUnicode = 1;

    // The row of the style mappings: 8 superscript, 9 subscript, 10 small caps, else 0-7 by bold
    // (1), italic (2) and underline (4).
    int styleMappingIndex() const;
    // The base attributes formatted, by the mapping at the row when one is there; cached until a
    // formatting field changes.
    const Ref<const Dictionary>& resolvedAttributes();

private:
    struct Key {
        bool bold, italic, underline, smallcaps;
        std::int32_t supersub, fontSizeOverride;
        bool operator==(const Key&) const = default;
    };
    Key key() const { return {bold, italic, underline, smallcaps, supersub, fontSizeOverride}; }

    Ref<const Dictionary> baseAttributes_;
    ObjectRef styleMappings_;
    std::optional<Key> resolvedFor_;
    Ref<const Dictionary> resolved_;
};

class TQResolvedCitationRTFBuilderImp final : public TQResolvedCitationRTFBuilder, public TQRTFParserOutput {
public:
    TQResolvedCitationRTFBuilderImp(const Dictionary& baseAttributes, ObjectRef styleMappings,
                                    bool suppressSuperscript);

    Ref<AttributedString> buildResultWithBracketCharacterPartialEncloseSuperscript(char bracketCharacter,
                                                                                   bool partialEnclose,
                                                                                   bool superscript) override;
    const Ref<AttributedString>& output() const { return output_; }

    // ---- TQRTFParserOutput
    void pushRTFCharacters(const std::uint8_t* bytes, std::uint64_t length) override;
    void pushGroup() override;
    // "nestingLevel underflow" (kTQRTFInvalidException) with only the base state left.
    void popGroup() override;
    void keywordDispatch(const char* keyword, std::int32_t parameter, bool parameterUsed) override;
    // "unmached brace" (kTQRTFInvalidException) with a group left open.
    void finishedParsing() override;
    void setBinaryBuffer(const std::uint8_t*, std::uint64_t) override {}
    bool ignoringInput() const override { return false; }
    void pushUnicode(char16_t unit);

    // ---- TQRTFIDocumentBuilder: nothing of a document is read into a citation
    void setDefaultAuthorNameColor(const QString&, const TQAuthorColor*) override {}
    void setNoteStreamContextForceMatchNoteStreams(const Ref<Object>&, bool) override {}
    void setBlockFontMatchingPanel(bool) override {}
    void setCheckPostscriptNamesIfKavritRTF(bool) override {}
    void setLanguageOverride(const TQTextLanguage*) override {}
    void buildStyles(const ObjectRef&) override {}
    Ref<const AttributedString> text() const override { return output_; }

private:
    TQResolvedCitationRTFBuilderState& top() { return stack_.back(); }

    std::vector<TQResolvedCitationRTFBuilderState> stack_;
    Ref<AttributedString> output_;
    Ref<const Dictionary> baseAttributes_;
    std::int32_t remainingCharactersToSkip_ = 0;
    bool suppressSuperscript_;
};

}  // namespace kavrit
