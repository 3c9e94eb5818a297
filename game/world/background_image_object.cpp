#include "game/world/background_image_object.h"

namespace tarn {

template class CBackgroundImageObjectT<CBackgroundObject>;

}  // namespace tarn
