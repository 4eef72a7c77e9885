#pragma once
// Section properties ("w:sectPr") read into the section and page attributes of a section: break
// type, page size and margins, header and footer distances, columns, column order, and the header
// and footer texts of each page kind (first, odd, even) that its references name.
//
// Contract: lengths are twips read as numbers (fractions kept) and divided by 20; missing ones
// are 0. A header or footer reference whose part cannot be read or parsed is recorded by the
// import and left out (the section keeps the earlier one of its kind); a reference to the "null"
// target hides its kind. A section without references of a kind keeps the previous section's
// header and footer texts of that kind, footers as headers (pageAttributes). Threads: as every reader (TQDXIReader.h).

#include "interchange/docx/TQDXIReader.h"

#include "model/styles/TQPageStyle.h"

#include "platform/foundation/Geometry.h"

namespace kavrit {

// The break type of "w:type": 0 next page (also for any other value), 1 next column, 2
// continuous, 3 even page, 4 odd page.
std::int32_t TQDXISectionStartFromType(const std::optional<QString>& value);
// The page kind of a header or footer reference's "w:type": 0 "first", 2 "even", else 1 (odd).
int TQDXIHooterPageTypeFromType(const std::optional<QString>& value);

class TQDXISectionAttributesReader final : public TQDXIReader {
public:
    using TQDXIReader::TQDXIReader;
    // Clears the break type and the attributes read (not the page size) and becomes the delegate.
    void attachToParser(TQXMLParser& parser);
    void clear();

    std::int32_t sectionType() const { return sectionType_; }
    // The "w:pgSz" in points, 0 by 0 until one was read.
    Size pageSize() const { return pageSize_; }
    // The margins and orientation read, else the defaults.
    Ref<const TQPageMarginsAndOrientation> marginsAndOrientation() const;
    // Whether a new section with these properties starts no new page range.
    bool continuesPageRange() const { return sectionType_ == 1 || sectionType_ == 2; }

    // The context's section defaults with what was read over them.
    Ref<Dictionary> sectionAttributes() const;
    // The context's page defaults, the previous section's header and footer keys (text, visible,
    // auto height, distance of each page kind), then what was read; different first page as
    // "w:titlePg" says, or without it when the section names a first-page header or footer.
    Ref<Dictionary> pageAttributes(const Dictionary* lastPageAttributes) const;

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;

private:
    void readHooterReference(const TQXMLAttributeList& attributes, bool header);

    std::int32_t sectionType_ = 0;
    std::optional<bool> titlePage_;
    Ref<Dictionary> pageAttributes_;
    Ref<Dictionary> sectionAttributes_;
    Size pageSize_{0, 0};
};

}  // namespace kavrit
