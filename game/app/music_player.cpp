#include "game/app/music_player.h"

namespace tarn {

CMusicPlayer& CMusicPlayer::Instance() {
    static CMusicPlayer player;
    return player;
}

}  // namespace tarn
