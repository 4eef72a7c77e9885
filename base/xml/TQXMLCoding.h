#pragma once
// An archivable class writes itself into the element its caller opened. The class side of the
// protocol is a pair of static members, found by TQXMLObjectBuilder::forClass<T> and the readers:
//   static Ref<const T> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
//       (null when the element cannot be read)
//   static Ref<TQXMLObjectBuilding> xmlBuilder();   (null when callers must give a builder)

#include "base/xml/TQXMLDecoder.h"
#include "base/xml/TQXMLEncoder.h"

class TQXMLCoding {
public:
    virtual ~TQXMLCoding() = default;
    virtual void encodeWithTQXMLCoder(TQXMLEncoder& coder) const = 0;
};
