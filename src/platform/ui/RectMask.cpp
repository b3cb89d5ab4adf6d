/*
 * Registers the mask by name alone, as it has no fields.
 */
#include "platform/ui/RectMask.h"

#include "platform/scene/TypeRegistry.h"

namespace cr {

CR_REGISTER_TYPES(RectMask) { RegisterComponent<RectMask>("RectMask"); }

}  // namespace cr
