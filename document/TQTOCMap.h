#pragma once
// The table of contents of a main text: the autotitles it uses, in text order with their
// offsets and the pages they lie on, and the generated text, one paragraph per autotitle of the
// flows the table lists, in each flow's table-of-contents format. Numbers come from replaying the
// numbering of every collected autotitle, listed or not; flows listed separately follow in lists
// of their own. A map lives for one insertion of a table of contents.
//
// Main thread only.

#include "maps/TQAutotitleRenderingInfo.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleSetup.h"

#include "base/TQOffsetMappedArray.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQPageMap;
class TQTextVariableProvider;

class TQTOCMap final : public Object {
public:
    struct Entry {
        std::uint64_t offset = 0;
        TQAutotitleFlowSpec streamSpec{};
        Ref<const AttributedString> title;
        // kNotFound until an iteration sets it.
        std::uint64_t pageIndex = kNotFound;
        QString uniqueIdentification;
    };

    TQTOCMap() { elements_.reserve(32); }
    QString className() const override { return QStringLiteral("TQTOCMap"); }

    // Keeps both (the provider not retained) and reads the flows' first numbers, increments and
    // restarts.
    void setAutotitleSetup(Ref<const TQAutotitleSetup> setup, const TQTextVariableProvider* variableProvider);
    // In text order.
    void addAutotitle(const TQAutotitle& autotitle, std::uint64_t offset);
    void addAutotitles(const TQOffsetMappedArray<const TQAutotitle>& autotitles);
    const std::vector<Entry>& elements() const { return elements_; }

    // ---- Page indexes: nextAutotitleOffset until kNotFound, each followed by its page index.
    void startAutotitleIteration();
    std::uint64_t nextAutotitleOffset();
    // The page of the entry nextAutotitleOffset gave last.
    void setIteratorPageIndex(std::uint64_t pageIndex);
    bool pageIndexChangedWhileIterating() const { return pageIndexChanged_; }
    // Every entry at or after the offset moves by the length.
    void adaptForInsertionAtOffset(std::uint64_t offset, std::uint64_t length);

    // The main list, then each separately listed flow's (structure flows never apart); with a
    // page break the last paragraph break becomes U+000C. Null when no entry is listed.
    Ref<AttributedString> generateTOC(const Dictionary& surroundingAttributes, const TQPageMap* pageMap,
                                      bool appendPageBreak) const;

private:
    // One list into result: all listed entries, or (useSpec) exactly those of spec.
    void generateTOCCrossection(Ref<AttributedString>& result, const Dictionary& surroundingAttributes, bool useSpec,
                                TQAutotitleFlowSpec spec, const TQPageMap* pageMap) const;
    const TQAutotitleFlow* flowAt(TQAutotitleFlowSpec spec) const;

    Ref<const TQAutotitleSetup> setup_;
    std::vector<Entry> elements_;
    TQAutotitleNumberGrid startingIndexes_{};
    std::array<std::array<bool, kTQAutotitleGridSize>, kTQAutotitleGridSize> resetNumbering_{};
    TQAutotitleNumberGrid increments_{};
    std::size_t iterator_ = 0;
    bool pageIndexChanged_ = false;
    const TQTextVariableProvider* variableProvider_ = nullptr;
};

}  // namespace kavrit
