#pragma once

namespace kavrit {

// What an unarchiver's caller may bracket a read with: the style environments install themselves
// for the styles being decoded at the start and remove themselves at the end.

class TQXMLUnarchiverEnvironment {
public:
    virtual ~TQXMLUnarchiverEnvironment() = default;
    virtual void unarchiveWrapperStart() = 0;
    virtual void unarchiveWrapperEnd() = 0;
};

}  // namespace kavrit
