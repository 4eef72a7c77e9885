#pragma once
// A modification of a string model or text model, opened on construction and closed however the
// scope ends.

namespace kavrit {

template <class Model>
class TQModificationScope {
public:
    explicit TQModificationScope(Model& model) : model_(model) { model_.startModification(); }
    ~TQModificationScope() { model_.endModification(); }
    TQModificationScope(const TQModificationScope&) = delete;
    TQModificationScope& operator=(const TQModificationScope&) = delete;

private:
    Model& model_;
};

}  // namespace kavrit
