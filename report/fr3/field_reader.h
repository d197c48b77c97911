#pragma once
// Reading the attributes a template schema names into an object.

#include <vector>

#include "report/fr3/element_attributes.h"
#include "report/model/template_schema.h"

namespace report {

// Reads every attribute of `schema` from `a` into `o` (an object of the schema's kind); an absent
// attribute gives the member its default, a font starts from `parentFont`.
void ReadFields(ElementAttributes& a, const std::vector<AttributeSpec>& schema, ReportObject& o,
                const FontSpec& parentFont);

// The font of an element: `inherited` unless ParentFont is False (then the kit's default, Arial
// -13 px), with the Font.* attributes the element has applied.
FontSpec ReadFont(ElementAttributes& a, const FontSpec& inherited);

}  // namespace report
