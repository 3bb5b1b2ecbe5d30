/*
 * Builds a dimmed full-screen dialog with three pages: the question and one answer page each for
 * yes and no. The buttons call the GDPR component on the dialog, which in turn holds the three
 * panels' images and the question's text. The dialog and both answer pages are set inactive, but
 * the question page is not, so activating the dialog brings up the question.
 */
#include "scenes/ConsentDialog.h"

#include "game/platform/GDPR.h"
#include "runtime/core/Object.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/FocusScope.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "scenes/MenuKit.h"

namespace Scenes {

using namespace MenuKit;
using runtime::Object;
using runtime::ui::TextAnchor;

namespace {

constexpr int DialogSortingOrder = 30;  // above the adverts

/// Each page holds the keys and buttons while it is up.
runtime::ui::FocusScope& ModalPage(Object& page) {
    auto& scope = page.AddComponent<runtime::ui::FocusScope>();
    // Uses the canvas's sorting order as its priority, so that focus goes with what is drawn on
    // top.
    scope.Priority = DialogSortingOrder;
    scope.Modal = true;
    return scope;
}

struct Page {
    runtime::ui::Image* Face;
    runtime::ui::Text* Explanation;
};

/// A panel of the dialog, `height` canvas units, with its title and explanation.
Page MakePage(runtime::Scene& scene, Object& dialog, const char* title, const std::string& text, float height) {
    Object& panel = Panel(scene, dialog, {1280, height}, title);
    // The offsets hang from the top edge and leave 200 units free at the bottom for buttons: a
    // page 660 high gets 270 units of text, one of 480 gets 90.
    auto& explanation =
        Label(scene, panel, text, 36, Muted, TextAnchor::UpperLeft, {0, 1}, {1, 1}, {90, -height + 200}, {-90, -190});
    explanation.SetWrap(true);
    return {panel.GetComponent<runtime::ui::Image>(), &explanation};
}

/// An answer's page: a line of text and the close button.
runtime::ui::Image& AnswerPage(runtime::Scene& scene, Object& dialog, GDPR& gdpr, const char* title, const char* text) {
    Object& page = MakePage(scene, dialog, title, text, 480).Face->GetObject();
    auto& close = MakeButton(scene, page, "Close", {0, -150}, {340, 100}, true);
    close.OnClick.Add([&gdpr] { gdpr.onCloseClick(); });
    // Close doubles as the cancel button here; the question page names none.
    ModalPage(page).CancelButton = &close;
    page.SetActive(false);
    return *page.GetComponent<runtime::ui::Image>();
}

}  // namespace

Object& BuildConsentDialog(runtime::Scene& scene) {
    Object& canvas = ScreenCanvas(scene, "ConsentDialog");
    canvas.GetComponent<runtime::ui::Canvas>()->SortingOrder = DialogSortingOrder;
    Object& dialog = Element(scene, "GDPR", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    dialog.SetActive(false);  // shown with the first advert while no consent is recorded
    // The backdrop covers the whole canvas and takes pointer hits, so that clicks beside the panel
    // don't reach what lies below.
    Shape(dialog, {0, 0, 0, 0.6f}, 0).RaycastTarget = true;
    auto& gdpr = dialog.AddComponent<GDPR>();
    // Has to be read before the test further down that decides whether there is a policy button at
    // all.
    gdpr.PrivacyPolicyUrl = runtime::KeyValueStore::Instance().GetString(GDPR::PrivacyPolicySetting);

    const Page main = MakePage(scene, dialog, "Your privacy", "", 660);
    gdpr.mainPanel = main.Face;
    gdpr.mainText = main.Explanation;
    Object& question = main.Face->GetObject();
    MakeButton(scene, question, "Yes, personalise", {200, -220}, {480, 100}, true).OnClick.Add([&gdpr] { gdpr.onYesClick(); });
    auto& no = MakeButton(scene, question, "No, thanks", {-270, -220}, {340, 100}, false);
    no.OnClick.Add([&gdpr] { gdpr.onNoClick(); });
    ModalPage(question).FirstSelected = &no;  // a key pressed without reading gives no consent
    if (!gdpr.PrivacyPolicyUrl.empty())
        MakeButton(scene, question, "Privacy policy", {0, -110}, {360, 64}, false).OnClick.Add([&gdpr] { gdpr.onPLClick(); });
    gdpr.yesPanel = &AnswerPage(scene, dialog, gdpr, "Thank you", "Adverts will be chosen to suit what you like.");
    gdpr.noPanel = &AnswerPage(scene, dialog, gdpr, "Understood",
                               "You will still see adverts between some rounds, only less personal ones.");
    return dialog;
}

}  // namespace Scenes
