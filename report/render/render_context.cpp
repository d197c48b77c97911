/*
 * Defines RenderContext's constructor and destructor, both defaulted, out of line.
 */
#include "report/render/render_context.h"

namespace report {

RenderContext::RenderContext() = default;
RenderContext::~RenderContext() = default;

}  // namespace report
