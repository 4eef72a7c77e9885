#pragma once
// The conversion of a text model read from an older form, bound at start-up as TQTextModel's
// old-format converter (convertFromOldFormatIfNeededWithDocumentInfo).

namespace kavrit {

class TQKavritDocumentInfo;
class TQTextModel;

// Without a style set the model takes the application's default one, without an autotitle setup
// the default setup for that style set (both from the edit-global delegate; without a delegate
// they stay missing, logged). A model marked as a page-model document has its text converted to
// page ranges from its old page models once (TQConvertPageModelText: the old layout over its note
// streams and setup, its variables from the document information, which may be null), then the
// mark is cleared and the page models are dropped.
void TQConvertTextModelFromOldFormatIfNeeded(TQTextModel& model, const TQKavritDocumentInfo* documentInfo);

}  // namespace kavrit
