#pragma once
// What the editable text model tells its controller, the document model: the note streams, the
// numbering scheme, the style set or the document indexes changed, or the text needs a new flow
// (the controller marks one as pending and takes the damage when it runs it).

namespace kavrit {

class TQTextModelController {
public:
    virtual ~TQTextModelController() = default;
    virtual void noteStreamContainerChanged() = 0;
    virtual void numberingSchemeChanged() = 0;
    virtual void textNeedsReflow() = 0;
    virtual void styleSetChanged() = 0;
    virtual void documentIndexesChanged() = 0;
};

}  // namespace kavrit
