/*
 * Turns an attribute dictionary into character attributes and a glyph run entry, through a
 * per-thread map while a scope is open. The outermost scope creates and deletes the map; without
 * one, each call resolves anew. The map and the scope's number are set and reset together.
 */
#include "shaping/TQRunResolution.h"

#include "platform/foundation/AttributedString.h"

#include <atomic>

namespace kavrit {

namespace {

// The answers of the open scope by dictionary content: a reader may make equal dictionaries apart.
using Answers = AttributesContentMap<TQResolvedRun>;

thread_local Answers* openAnswers = nullptr;
thread_local std::uint64_t openID = 0;
std::atomic<std::uint64_t> lastID{0};

TQResolvedRun resolved(const Dictionary& attributes) {
    TQResolvedRun r;
    r.attributes = makeRef<TQEffectiveCharacterAttributes>(attributes, 1.0);
    r.attributes->fillGlyphRunAttributes(&r.entry);
    return r;
}

}  // namespace

TQResolvedRun TQResolveRun(const Ref<const Dictionary>& attributes) {
    Answers* answers = openAnswers;
    if (!answers) return resolved(*attributes);
    if (const auto found = answers->find(attributes); found != answers->end()) return found->second;
    // A full map is emptied whole; answers are returned by value, so those handed out earlier stay
    // valid.
    if (answers->size() >= kTQRunResolutionScopeLimit) answers->clear();
    return answers->try_emplace(attributes, resolved(*attributes)).first->second;
}

TQRunResolutionScope::TQRunResolutionScope() {
    if (openAnswers) return;
    openAnswers = new Answers;
    // Numbers start at 1, leaving 0 for no scope.
    openID = lastID.fetch_add(1, std::memory_order_relaxed) + 1;
    opened_ = true;
}

TQRunResolutionScope::~TQRunResolutionScope() {
    if (!opened_) return;
    delete openAnswers;
    openAnswers = nullptr;
    openID = 0;
}

std::uint64_t TQRunResolutionScopeID() { return openID; }

}  // namespace kavrit
