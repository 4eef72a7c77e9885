#pragma once
// The conversion of a text model read from an older form, bound at start-up as TQTextModel's
// old-format converter (convertFromOldFormatIfNeededWithDocumentInfo).

namespace kavrit {

class TQKavritDocumentInfo;
class TQTextModel;

// Without a style set the model takes the application's default one, without an autotitle setup
// the default setup for that style set (both from the edit-global delegate; without a delegate
// they stay missing, logged). A model marked as a page-model document has its text converted to
// page ranges from its old page models once (TQConvertPageModelText), then the mark is cleared
// and the page models are dropped. The document information is for the old layout's variables,
// which the stand-in page starts do not need.
void TQConvertTextModelFromOldFormatIfNeeded(TQTextModel& model, const TQKavritDocumentInfo* documentInfo);

}  // namespace kavrit
