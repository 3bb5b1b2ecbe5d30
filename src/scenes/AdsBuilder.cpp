/*
 * Creates the GameAds object and gives it pointers to one house advert and the consent dialog,
 * both built in the same scene.
 */
#include "scenes/AdsBuilder.h"

#include "game/platform/GameAds.h"
#include "runtime/core/Object.h"
#include "scenes/ConsentDialog.h"
#include "scenes/HouseAdvert.h"

namespace Scenes {

void BuildAds(runtime::Scene& scene) {
    auto& ads = scene.CreateObject("GameAds").AddComponent<Assets::Scripts::GameAds>();
    ads.OfflineAds.emplace_back(&BuildHouseAdvert(scene));
    ads.ConsentBackup = &BuildConsentDialog(scene);
}

}  // namespace Scenes
