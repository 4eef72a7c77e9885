#pragma once
// An archivable class writes itself into the element its caller opened. The class side of the
// protocol is a pair of static members, found by TQXMLObjectBuilder::forClass<T> and the readers:
//   static Ref<const T> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
//       (null when the element cannot be read)
//   static Ref<TQXMLObjectBuilding> xmlBuilder();   (null when callers must give a builder)

#include "base/xml/TQXMLDecoder.h"
#include "base/xml/TQXMLEncoder.h"

namespace kavrit {

class TQXMLCoding {
public:
    virtual ~TQXMLCoding() = default;
    virtual void encodeWithTQXMLCoder(TQXMLEncoder& coder) const = 0;
};

// A class whose instances are shared by many places: written once in the archive's pooled
// objects and referred to elsewhere by a reference text. Its class side adds
//   static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
//   static QString pooledObjectTag();     (element name of its pooled objects)
//   static QString pooledObjectPrefix();  (prefix of its references)
// which TQXMLArchiver::addPooledClass<T> and TQXMLUnarchiver::registerPooledClass<T> read.
class TQXMLPooledObjectCoding : public TQXMLCoding {
public:
    // Writes the attributes and content of the pooled element, whose start tag is still open.
    virtual void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const = 0;
};

}  // namespace kavrit
