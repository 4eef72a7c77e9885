// The archive round trip the editable text model switches style sets through.

#include "model/strings/TQEditableTextModel.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {

TEST(TextModelRecoder, ReadsBackTheModelItWrote) {
    // The hook is called further down, so a missing one ends the test here instead of at the call.
    ASSERT_TRUE(TQTextModelRecoderHook().get());
    const QString plain = QStringLiteral("abc") + QChar(TQEndOfTextCharacter);
    const auto model = makeRef<TQTextModel>(*AttributedString::make(plain), nullptr, nullptr, nullptr, nullptr, nullptr,
                                            TQIndexList{}, nullptr, 7);
    const Ref<TQTextModel> read = TQTextModelRecoderHook().get()(*model);
    ASSERT_TRUE(read);
    // A distinct object shows that the equal text below comes from a model read back, not from the
    // same model handed through.
    EXPECT_NE(read.get(), model.get());
    EXPECT_EQ(read->text().string(), plain);
}

}  // namespace kavrit
