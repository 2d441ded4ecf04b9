/*
 * Runs one test purchase at a time: purchase puts up a sheet, a button press or the configured
 * automatic answer closes it, and the result is posted to the main loop. All steps share one
 * Session, whose sheet reference marks a purchase in progress and whose generation number lets
 * posted work notice that the session was cleared. Lasting purchases are kept apart from it, in a
 * file or in memory, so they outlive clearSession.
 */
#include "sdk/TestStore.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/FileSave.h"
#include "engine/core/GameObject.h"
#include "engine/core/PauseWhileShown.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiNavigation.h"
#include "sdk/AdSettings.h"
#include "sdk/MainLoop.h"
#include "sdk/SdkDataDir.h"
#include "sdk/TestAdOverlay.h"

using namespace engine;

namespace sdk::Store {
namespace {

constexpr Color kBackdrop{0, 0, 0, 0.7f};
constexpr Color kSheet{0.97f, 0.97f, 0.98f, 1};
constexpr Color kStripe{0.95f, 0.75f, 0.1f, 1};
constexpr Color kTitle{0.1f, 0.12f, 0.2f, 1};
constexpr Color kPrice{0.1f, 0.45f, 0.2f, 1};
constexpr Color kNote{0.4f, 0.42f, 0.48f, 1};
constexpr Color kBuy{0.2f, 0.6f, 0.3f, 1};
constexpr Color kCancel{0.82f, 0.82f, 0.85f, 1};
// Above the game and the test adverts, below the consent form.
constexpr int kSheetSortOrder = kTestAdSortOrder + 50;

// One instance serves the whole process. clearSession drops the sheet and resets the count but
// leaves the products, which only setProducts replaces.
struct Session {
    std::vector<Product> products;
    Ref<GameObject> sheet;
    long long purchases = 0;  // Buy presses so far, for the failure rate
    int generation = 0;       // answers of an earlier session are dropped
};

Session& session() {
    static Session s;
    return s;
}

std::vector<std::string>& memoryPurchases() {
    static std::vector<std::string> owned;
    return owned;
}

std::filesystem::path purchasesFile() {
    return dataDir().empty() ? std::filesystem::path{} : dataDir() / kPurchasesFileName;
}

// The file holds one id per line and blank lines are skipped. A file that does not exist or cannot
// be opened reads as an empty list.
std::vector<std::string> readPurchases() {
    const std::filesystem::path file = purchasesFile();
    if (file.empty()) return memoryPurchases();
    std::vector<std::string> owned;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) owned.push_back(line);
    return owned;
}

// Rewrites the whole list with the new id at its end; an id already there changes nothing. A
// failed save is only logged, so the buyer is still answered Purchased.
void rememberPurchase(const std::string& id) {
    std::vector<std::string> owned = readPurchases();
    if (std::find(owned.begin(), owned.end(), id) != owned.end()) return;
    owned.push_back(id);
    const std::filesystem::path file = purchasesFile();
    if (file.empty()) {
        memoryPurchases() = owned;
        return;
    }
    std::string text, error;
    for (const std::string& o : owned) text += o + "\n";
    if (!saveFileAtomically(file, text, error))
        Debug::logError("test store: the purchase of " + id + " could not be remembered (" + error + ")");
}

// Answers `done` on the main loop once real time reaches `due`, unless the session ended.
void answerAt(double due, Answer answer, std::function<void(Answer)> done) {
    // Taken when the answer is posted and compared when it falls due: posted in generation 3, it
    // is dropped if clearSession has moved the count to 4.
    const int generation = session().generation;
    MainLoop::postAt(due, [generation, answer = std::move(answer), done = std::move(done)] {
        if (generation != session().generation) return;
        if (done) done(answer);
    });
}

// The reference is cleared here by hand, so sheetShowing is false and a new purchase is accepted
// as soon as this returns.
void close() {
    if (session().sheet) destroy(session().sheet.get());
    session().sheet = nullptr;
}

// The outcome is settled and a lasting purchase recorded at the press, before the latency. If
// clearSession then drops the answer, restorePurchases still lists the product.
void bought(const std::string& id, const std::function<void(Answer)>& done) {
    close();
    const TestStoreSettings& settings = adSettings().store;
    Answer answer{id, Outcome::Purchased, {}};
    // Only Buy presses advance this count; cancelled sheets and refused purchases take no turn in
    // the failure rate.
    if (rateAllows(settings.failure, session().purchases++)) {
        answer.outcome = Outcome::Failed;
        answer.error = kDeclined;
    } else {
        // An unknown id gives null here and counts as consumable: it is bought but not remembered.
        const Product* p = product(id);
        if (p && !p->consumable) rememberPurchase(id);
    }
    Debug::log("test store: " + id + (answer.outcome == Outcome::Purchased ? " bought" : " declined"));
    answerAt(Time::realtimeSinceStartup() + settings.latencySeconds, std::move(answer), done);
}

// Uses the current time as due time, so the latency setting does not delay a cancellation.
void cancelled(const std::string& id, const std::function<void(Answer)>& done) {
    close();
    Debug::log("test store: " + id + " cancelled");
    answerAt(Time::realtimeSinceStartup(), Answer{id, Outcome::Cancelled, {}}, done);
}

void showSheet(const std::string& id, const std::string& price, std::function<void(Answer)> done) {
    Canvas* canvas = createCanvas("TestStoreSheet", kSheetSortOrder);
    GameObject* root = canvas->gameObject();
    dontDestroyOnLoad(root);  // an answer given over a scene change still lands
    root->addComponent<PauseWhileShown>();
    root->addComponent<UiNavigationArea>();  // arrows, Enter and Esc (cancel) work on the sheet
    Image* backdrop = createPanel(canvas, "Backdrop", kBackdrop);
    Image* sheet = createImage(backdrop, "Sheet", {0, -60}, {1100, 640}, kSheet);
    Image* stripe = createImage(sheet, "Stripe", {0, 270}, {1100, 100}, kStripe);
    Text* label = createText(stripe, "Label", kSheetLabel, 44, {0, 0}, {1060, 90});
    label->color = kTitle;
    label->fontStyle = FontStyle::Bold;
    const Product* p = product(id);
    Text* title = createText(sheet, "Product", p ? p->title : id, 52, {0, 120}, {1000, 140});
    title->color = kTitle;
    title->fontStyle = FontStyle::Bold;
    Text* cost = createText(sheet, "Price", price, 64, {0, -10}, {600, 100});
    cost->color = kPrice;
    cost->fontStyle = FontStyle::Bold;
    Text* note = createText(sheet, "Note", "A test store: no money changes hands.", 34, {0, -100}, {1000, 60});
    note->color = kNote;
    Button* buy = createButton(sheet, "TestStoreBuy", "Buy", {230, -220}, {400, 110}, 44);
    buy->targetGraphic->color = kBuy;
    if (Transform* text = buy->transform()->find("Text")) text->gameObject()->getComponent<Text>()->color = kSheet;
    Button* cancel = createButton(sheet, "TestStoreCancel", "Cancel", {-230, -220}, {400, 110}, 44);
    cancel->targetGraphic->color = kCancel;
    cancel->gameObject()->addComponent<BackButton>();
    // The listeners hold their own copies of the id and callback, since the sheet stays up after
    // this function returns.
    buy->onClick.addListener([id, done] { bought(id, done); });
    cancel->onClick.addListener([id, done] { cancelled(id, done); });
    // From here until close, purchase answers further requests with kBusy.
    session().sheet = root;

    const std::string& answer = adSettings().store.answer;
    if (answer == "player") return;
    // Unattended runs: the sheet answers by itself on the next frame.
    const int generation = session().generation;
    // Any setting other than "player" or "buy" cancels.
    const bool buys = answer == "buy";
    // Both checks matter: a button may have closed the sheet already, or clearSession may have
    // ended the session and a newer purchase opened its own sheet, which this answer must not
    // touch.
    MainLoop::post([generation, buys, id, done] {
        if (generation != session().generation || !session().sheet) return;
        if (buys) bought(id, done);
        else cancelled(id, done);
    });
}

}  // namespace

void setProducts(std::vector<Product> products) { session().products = std::move(products); }

// The pointer leads into the session's list, so it must not be kept across setProducts. With
// duplicate ids the first entry wins, and an unknown id gives null.
const Product* product(const std::string& id) {
    for (const Product& p : session().products)
        if (p.id == id) return &p;
    return nullptr;
}

void purchase(const std::string& productId, const std::string& price, std::function<void(Answer)> done) {
    const double now = Time::realtimeSinceStartup();
    if (!adSettings().store.enabled) {
        answerAt(now, Answer{productId, Outcome::Failed, kUnavailable}, std::move(done));
        return;
    }
    // The sheet on screen and its callback are left alone; only the newcomer is answered.
    if (session().sheet) {
        answerAt(now, Answer{productId, Outcome::Failed, kBusy}, std::move(done));
        return;
    }
    showSheet(productId, price, std::move(done));
}

// Whether the store is reached is fixed at the call, but the list is read when the answer falls
// due, so a purchase recorded during the latency is included.
void restorePurchases(std::function<void(bool reached, std::vector<std::string> owned)> done) {
    const int generation = session().generation;
    const bool reached = adSettings().store.enabled;
    MainLoop::postAt(Time::realtimeSinceStartup() + adSettings().store.latencySeconds,
                     [generation, reached, done = std::move(done)] {
                         if (generation != session().generation || !done) return;
                         done(reached, reached ? readPurchases() : std::vector<std::string>{});
                     });
}

bool sheetShowing() { return static_cast<bool>(session().sheet); }

// Raising the generation is what silences answers already posted. The purchase count restarts too,
// so the failure rate runs the same way in each session.
void clearSession() {
    close();
    Session& s = session();
    ++s.generation;
    s.purchases = 0;
}

// Clears both places, whichever is in use. The error code overload keeps a file that cannot be
// removed from throwing.
void forgetPurchases() {
    memoryPurchases().clear();
    const std::filesystem::path file = purchasesFile();
    std::error_code ec;
    if (!file.empty()) std::filesystem::remove(file, ec);
}

}  // namespace sdk::Store
