#pragma once
// A model-text coder for tests until the document format installs its own: a model text is
// written as its plain characters and read back as a text without attributes. It records the
// flags it was used with and the texts it was asked to upgrade (safely from several threads; read
// the records once they are done). Shared by the tests and the fuzz targets (no test framework
// inside).

#include "model/styles/TQStyleModelServices.h"

#include "base/xml/TQXMLNSStringBuilder.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Hook.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace kavrit {

namespace styletest {

class PlainTextCoder final : public TQModelTextCoder {
public:
    class Builder final : public TQXMLNSStringBuilder {
    public:
        ObjectRef makeObjectWithString(QString string, TQKavritObjectBuildingParserContext* context) const override {
            const ObjectRef made = TQXMLNSStringBuilder::makeObjectWithString(std::move(string), context);
            const auto* s = objectCast<const String>(made.get());
            return AttributedString::make(s ? s->string() : QString());
        }
    };
    void encodeString(const AttributedString& text, TQXMLEncoder& coder, std::uint32_t flags) const override {
        encodeFlags = flags;
        coder.pushString(text.string());
    }
    Ref<TQXMLObjectBuilding> decoderWithFlags(std::uint32_t flags) const override {
        decodeFlags = flags;
        return makeRef<Builder>();
    }
    Ref<const AttributedString> compatibilityProcessText(Ref<const AttributedString> text, int kind,
                                                         std::int64_t version,
                                                         const Object* /*autotitleSetup*/ = nullptr) const override {
        const std::lock_guard lock(processing_);
        processed.push_back({kind, version});
        return text;
    }
    mutable std::atomic<std::uint32_t> encodeFlags = 0, decodeFlags = 0;
    mutable std::vector<std::pair<int, std::int64_t>> processed;

private:
    mutable std::mutex processing_;
};

// Installs a plain-text coder for its lifetime.
class PlainTextCoderScope {
public:
    PlainTextCoder coder;

private:
    const ScopedHook<const TQModelTextCoder*> hook_{TQStyleModelServices::modelTextCoderHook(), &coder};
};

}  // namespace styletest

}  // namespace kavrit
