#include "app/window/TQAllDocuments.h"

namespace kavrit {

TQAllDocuments& TQAllDocuments::shared() {
    static TQAllDocuments* const documents = new TQAllDocuments;  // lives as long as the program
    return *documents;
}

}  // namespace kavrit
