/*
 * Registers the two enums by name, then the component with a rival's type and paint. Its carColor
 * field is a plain Color, not a value of the CarColor enum registered beside it.
 */
#include "race/NpcCarInfo.h"

#include "platform/scene/TypeRegistry.h"

namespace cr {

CR_REGISTER_TYPES(NpcCarInfo) {
  RegisterEnum<CarType>("CarType", {{"SUV", CarType::SUV}, {"Sedan", CarType::Sedan}, {"Hathback", CarType::Hathback}});
  RegisterEnum<CarColor>("CarColor", {{"Red", CarColor::Red},
                                      {"Blue", CarColor::Blue},
                                      {"Yellow", CarColor::Yellow},
                                      {"Green", CarColor::Green}});
  RegisterComponent<NpcCarInfo>("NpcCarInfo")
      .Field("carType", &NpcCarInfo::carType)
      .Field("carColor", &NpcCarInfo::carColor);
}

}  // namespace cr
