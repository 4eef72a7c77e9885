#pragma once
// The document's side of the cross-reference dialog: the dialog run over the document model's
// cross-reference and autotitle maps and text, and on OK the chosen autotitle or image given its
// new target ID before the caller inserts or replaces the reference (one undo step with it).

#include "model/content/TQReference.h"

class QWidget;

namespace kavrit {

class TQKavritDocumentModel;

// A new reference to insert: no target, a fresh unique ID, the default stored format.
Ref<const TQReference> TQNewReferenceForInsertion(TQKavritDocumentModel& model);
// The edited reference; null when cancelled or failed (nothing changed).
Ref<const TQReference> TQRunReferenceDialog(TQKavritDocumentModel& model, const TQReference& reference,
                                            QWidget* parent);

}  // namespace kavrit
