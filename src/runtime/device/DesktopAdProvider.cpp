#include "runtime/device/DesktopAdProvider.h"

namespace runtime::device {

void DesktopAdProvider::SetAutoCache(int adTypes, bool autoCache) {
    _autoCached = autoCache ? _autoCached | adTypes : _autoCached & ~adTypes;
}

void DesktopAdProvider::Initialize(const std::string&, int adTypes, const AdConsent& consent) {
    // The key only matters to a real network; holding on to it would only risk leaking it.
    _types = adTypes;
    _consent = consent;
    ++_initializations;
}

bool DesktopAdProvider::Show(int) { return false; }

void DesktopAdProvider::RequestAndroidMPermissions(PermissionListener listener) {
    constexpr int granted = 0;
    if (listener.WriteExternalStorageResponse) listener.WriteExternalStorageResponse(granted);
    if (listener.AccessCoarseLocationResponse) listener.AccessCoarseLocationResponse(granted);
}

}  // namespace runtime::device
