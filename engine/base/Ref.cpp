#include "engine/base/Ref.h"

namespace engine {

void Ref::destroy() const { delete this; }

}  // namespace engine
