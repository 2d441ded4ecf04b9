// The pop-ups: the three ways of filling one, the choice among them, and what each kind's
// buttons do.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"
#include "services/DialogBox.h"
#include "services/DialogBoxTemplate.h"
#include "tests/services/ServicesFixture.h"

using namespace engine;

namespace {

// One value for each SetPopUpDetails overload: Full takes all the texts, NoNegative leaves out the
// negative label and the bottom line, and PositiveOnly leaves out the instruction as well.
enum class Form { Full, NoNegative, PositiveOnly };

float xOf(const Component* c) { return c->getComponent<RectTransform>()->anchoredPosition.x; }
// Reads the object's own active flag, so an inactive parent would not change the answer.
bool shown(const Component* c) { return c->gameObject()->activeSelf(); }

}  // namespace

using DialogBoxForms = ServicesTest;

// Without a picture, heading and instruction move to x 0; with one they stay at 150. The positive
// button goes to 0 in the two shorter forms. In the full form it goes to -150 without a picture
// and stays put with one.
TEST_F(DialogBoxForms, EachFormLaysOutThePopUp) {
    struct Case {
        const char* what;
        Form form;
        bool picture;
        bool hasBottomLine;
        // expected
        float headingX, instructionX, positiveX;
        // Only the full form decides about the bottom line, from hasBottomLine. The shorter forms
        // leave it as the template has it, shown and unchanged, even when hasBottomLine is set.
        bool instructionShown, negativeShown, pictureShown, bottomShown;
        const char* bottomText;
    };
    // The copy starts with heading and instruction at x 150, positive at x 42, negative at 150,
    // and the bottom line reading "template".
    const Case cases[] = {
        {"full, no picture", Form::Full, false, false, 0, 0, -150, true, true, false, false, "template"},
        {"full, picture", Form::Full, true, false, 150, 150, 42, true, true, true, false, "template"},
        {"full, bottom line on", Form::Full, true, true, 150, 150, 42, true, true, true, true, "fine print"},
        {"no negative, no picture", Form::NoNegative, false, false, 0, 0, 0, true, false, false, true, "template"},
        {"no negative, picture", Form::NoNegative, true, true, 150, 150, 0, true, false, true, true, "template"},
        {"positive only, no picture", Form::PositiveOnly, false, false, 0, 0, 0, false, false, false, true, "template"},
        {"positive only, picture", Form::PositiveOnly, true, false, 150, 150, 0, false, false, true, true, "template"},
    };
    // Width and height differ, so a size check would notice swapped sides.
    auto picture = std::make_shared<Texture>(64, 32, Color::white());
    for (const Case& c : cases) {
        // Each row needs a fresh copy, because a form leaves some parts untouched and they would
        // keep the state of the row before.
        GameObject* copy = services::dialogBoxTemplate().instantiate(canvas()->transform());
        auto* box = copy->getComponent<DialogBox>();
        ASSERT_NE(box, nullptr);
        box->hasBottomLine = c.hasBottomLine;
        // No form writes 42, so finding it afterwards proves that the button was left alone. The
        // text "template" below serves the same purpose for the bottom line.
        box->positiveButton->rectTransform()->anchoredPosition.x = 42;
        box->bottomLineText->text = "template";
        const auto image = c.picture ? picture : nullptr;
        switch (c.form) {
            // The bottom text is passed in every full row, yet with hasBottomLine off it must be
            // ignored: the label stays hidden and still reads "template".
            case Form::Full: box->SetPopUpDetails("Kind", "Head", "Go", "Stop", "Body", image, "fine print"); break;
            case Form::NoNegative: box->SetPopUpDetails("Kind", "Head", "Go", "Body", image); break;
            case Form::PositiveOnly: box->SetPopUpDetails("Kind", "Head", "Go", image); break;
        }
        // The first argument becomes the object's name, which is how the other tests find a pop-up
        // and what selects the action of its buttons.
        EXPECT_EQ(copy->name(), "Kind") << c.what;
        EXPECT_EQ(box->headingText->text, "Head") << c.what;
        EXPECT_EQ(DialogBox::labelOf(box->positiveButton.get())->text, "Go") << c.what;
        EXPECT_FLOAT_EQ(xOf(box->headingText.get()), c.headingX) << c.what;
        EXPECT_FLOAT_EQ(xOf(box->instructionText.get()), c.instructionX) << c.what;
        EXPECT_FLOAT_EQ(xOf(box->positiveButton.get()), c.positiveX) << c.what;
        EXPECT_FLOAT_EQ(xOf(box->negativeButton.get()), 150) << c.what << ": the negative button is never moved";
        EXPECT_EQ(shown(box->instructionText.get()), c.instructionShown) << c.what;
        // The positive-only form is given no body, so there is no text to compare.
        if (c.instructionShown) {
            EXPECT_EQ(box->instructionText->text, "Body") << c.what;
        }
        EXPECT_EQ(shown(box->negativeButton.get()), c.negativeShown) << c.what;
        if (c.negativeShown) {
            EXPECT_EQ(DialogBox::labelOf(box->negativeButton.get())->text, "Stop") << c.what;
        }
        EXPECT_EQ(shown(box->displayImage.get()), c.pictureShown) << c.what;
        if (c.pictureShown) {
            // Ends the test if no sprite was set, because the next lines dereference the optional.
            ASSERT_TRUE(box->displayImage->sprite.has_value()) << c.what;
            EXPECT_EQ(box->displayImage->sprite->texture, picture) << c.what;
            EXPECT_EQ(box->displayImage->rectTransform()->sizeDelta, (Vector2{64, 32})) << c.what << ": native size";
        }
        EXPECT_EQ(shown(box->bottomLineText.get()), c.bottomShown) << c.what;
        EXPECT_EQ(box->bottomLineText->text, c.bottomText) << c.what;
        destroyImmediate(copy);
    }
}

// An empty instruction gives the positive-only form whatever the negative text is, so in the third
// row the label "No" is dropped. With an instruction present, an empty negative text decides
// between the other two forms.
TEST_F(DialogBoxForms, ShowPopUpPicksTheFormByWhichTextsAreEmpty) {
    struct Case {
        const char* negative;
        const char* instruction;
        Form form;
    };
    const Case cases[] = {
        {"", "", Form::PositiveOnly},
        {"", "Read me", Form::NoNegative},
        {"No", "", Form::PositiveOnly},
        {"No", "Read me", Form::Full},
    };
    Canvas* parent = canvas();
    for (const Case& c : cases) {
        const std::string what = std::string("negative '") + c.negative + "', instruction '" + c.instruction + "'";
        ads().ShowPopUp("AgePopUp", "Heading", "OK", c.negative, c.instruction);
        GameObject* popUp = GameObject::find("AgePopUp");
        ASSERT_NE(popUp, nullptr) << what;
        EXPECT_EQ(popUp->transform()->parent(), parent->transform()) << what << ": placed under the canvas";
        auto* box = popUp->getComponent<DialogBox>();
        // The chosen form is not recorded on the box, so it is recognised by its traces: what is
        // shown and where the positive button stands. No picture is passed, hence -150 for the
        // full form and 0 for the others.
        EXPECT_EQ(shown(box->negativeButton.get()), c.form == Form::Full) << what;
        EXPECT_EQ(shown(box->instructionText.get()), c.form != Form::PositiveOnly) << what;
        EXPECT_FLOAT_EQ(xOf(box->positiveButton.get()), c.form == Form::Full ? -150.0f : 0.0f) << what;
        EXPECT_EQ(shown(box->bottomLineText.get()), c.form != Form::Full) << what
            << ": only the full form hides the bottom line (the template has none)";
        // Every row uses the same name, so a pop-up left behind could be found in place of the
        // next one.
        destroyImmediate(popUp);
    }
}

// Both offers appear because the fixture's new profile holds neither a rating nor removed adverts;
// with either recorded, the matching offer is refused.
TEST_F(DialogBoxForms, StockOffersUseTheirTexts) {
    canvas();
    struct Case {
        const char* name;
        std::function<void(AdsManager&)> show;
        const char* heading;
        const char* instruction;
    };
    const Case cases[] = {
        {"RateUsPopUp", [](AdsManager& m) { m.ShowRateUsPopUp(); }, "Will you Rate Us?",
         "You might have liked our game, tap on YES and give us a review."},
        {"RemoveAdsPopUp", [](AdsManager& m) { m.ShowRemoveAdsPopUp(); }, "Want to remove ads?",
         "Tap on YES and purchase REMOVE_ADS bundle to make your game free from ads."},
    };
    for (const Case& c : cases) {
        c.show(ads());
        GameObject* popUp = GameObject::find(c.name);
        ASSERT_NE(popUp, nullptr) << c.name;
        auto* box = popUp->getComponent<DialogBox>();
        EXPECT_EQ(box->headingText->text, c.heading);
        EXPECT_EQ(box->instructionText->text, c.instruction);
        EXPECT_EQ(DialogBox::labelOf(box->positiveButton.get())->text, "Yes");
        EXPECT_EQ(DialogBox::labelOf(box->negativeButton.get())->text, "No");
        EXPECT_FALSE(shown(box->displayImage.get())) << "no picture";
        EXPECT_FALSE(shown(box->bottomLineText.get()));
        destroyImmediate(popUp);
    }
}

TEST_F(DialogBoxForms, NoCanvasShowsNothingAndSaysSo) {
    AdsManager& m = ads();
    // ads() does not set the canvas again, so the manager really has none when the pop-up is
    // requested.
    m.CanvasObj = nullptr;
    m.ShowPopUp("AgePopUp", "Heading", "OK", "No", "Body");
    // Searches inactive objects too, so a pop-up that was created but left hidden would also fail
    // the test.
    EXPECT_EQ(GameObject::findIncludingInactive("AgePopUp"), nullptr);
    EXPECT_TRUE(Debug::capturedContains("no canvas"));
}

// ---- buttons ----

class DialogBoxButtons : public ServicesTest {
protected:
    DialogBoxButtons() {
        // The opener writes its arguments, one per line, where the test can read them.
        opener_ = dataDir_ / "opener.sh";
        // The script writes the argument count and then the arguments to a .tmp file, and renames
        // it afterwards. A reader waiting for opened.txt therefore finds it complete.
        std::ofstream(opener_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (dataDir_ / "opened.txt").string()
                               << ".tmp\"\nmv \"" << (dataDir_ / "opened.txt").string() << ".tmp\" \""
                               << (dataDir_ / "opened.txt").string() << "\"\n";
        // The script is run as a program, so it needs the execute permission.
        std::filesystem::permissions(opener_, std::filesystem::perms::owner_all);
        setenv("FLIPSIDE_URL_OPENER", opener_.c_str(), 1);
    }
    // Environment variables belong to the whole process, so the opener must not stay set for the
    // tests that follow.
    ~DialogBoxButtons() override { unsetenv("FLIPSIDE_URL_OPENER"); }

    // Every kind gets the same texts and both buttons, so differences in behaviour come from the
    // name alone. Returns null when no pop-up appeared; callers must check before pressing.
    DialogBox* popUp(const std::string& name) {
        canvas();
        ads().ShowPopUp(name, "Heading", "Yes", "No", "Body");
        engine_.runFrames(1);  // the pop-up's first frame wires its buttons
        GameObject* o = GameObject::find(name);
        return o ? o->getComponent<DialogBox>() : nullptr;
    }

    // What the opener was given, once it has run (bounded wait for the child process).
    std::string opened() const {
        const auto file = dataDir_ / "opened.txt";
        // Waits at most 200 times 25 ms, about 5 seconds. If the file never appears, the result is
        // an empty string and the caller's comparison fails instead of hanging.
        for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path opener_;
};

// The object's name selects the action: RateUsPopUp records the rating, RemoveAdsPopUp starts a
// purchase, and the other names just close. The negative button closes without any action.
TEST_F(DialogBoxButtons, EveryKindClosesOnEitherButtonAndOnlyItsOwnActionRuns) {
    struct Case {
        const char* name;
        bool positive;
        bool ratedAfter;
        bool purchaseStarted;
    };
    const Case cases[] = {
        {"RateUsPopUp", true, true, false},     {"RateUsPopUp", false, false, false},
        {"RemoveAdsPopUp", true, false, true},  {"RemoveAdsPopUp", false, false, false},
        {"AgePopUp", true, false, false},       {"Consent", true, false, false},
        {"AnythingElse", true, false, false},   {"Consent", false, false, false},
    };
    setenv("FLIPSIDE_URL_OPENER", "true", 1);  // opens nothing, writes nothing
    for (const Case& c : cases) {
        const std::string what = std::string(c.name) + (c.positive ? " positive" : " negative");
        // A rating recorded by the first row would otherwise still be there for the rows that
        // expect none.
        Prefs::install(PrefStore::openInMemory());
        AdsManager& m = ads();
        // The manager lives across rows, and both this flag and the stored callback are read below
        // as signs of a started purchase.
        m.IsAdShow = false;
        m.temp = nullptr;
        sdk::Store::clearSession();  // the purchase sheet of a case before would pause this one
        DialogBox* box = popUp(c.name);
        ASSERT_NE(box, nullptr) << what;
        // Taken before the press, since box and its object are gone after the next frame.
        const Ref<GameObject> object(box->gameObject());
        (c.positive ? box->positiveButton : box->negativeButton)->press();
        engine_.runFrames(1);
        EXPECT_FALSE(object) << what << ": the pop-up closed";
        EXPECT_EQ(Prefs::getString(ProfileKeys::RateUsClicked) == "true", c.ratedAfter) << what;
        EXPECT_EQ(m.IsAdShow, c.purchaseStarted) << what;
        EXPECT_EQ(static_cast<bool>(m.temp), c.purchaseStarted) << what;
        EXPECT_EQ(sdk::Store::sheetShowing(), c.purchaseStarted) << what << ": the store asks the player";
        EXPECT_FALSE(m.RemoveAds()) << what << ": nothing is bought by a press alone";
    }
}

TEST_F(DialogBoxButtons, RateUsOpensTheStorePageOnceAndIsNotOfferedAgain) {
    DialogBox* box = popUp("RateUsPopUp");
    ASSERT_NE(box, nullptr);
    // A real press: a finger on the button's centre.
    auto& ui = engine_.subsystem<UiSystem>();
    auto& input = Input::system();
    // The touch goes through the input and UI systems, so it also covers finding the button under
    // the finger, which a direct press() skips.
    input.touchBegin(0, ui.screenCenterOf(box->positiveButton->rectTransform()));
    input.touchEnd(0);
    engine_.runFrames(2);
    EXPECT_EQ(GameObject::find("RateUsPopUp"), nullptr);
    EXPECT_EQ(Prefs::getString(ProfileKeys::RateUsClicked), "true");
    // The leading 1 is the argument count, so the address, with its ? and =, reached the opener as
    // a single word.
    EXPECT_EQ(opened(), "1\nhttps://play.google.com/store/apps/details?id=com.tarnu.flipsidemoto\n")
        << "one argument: the store page of this game";

    // Empties the log so that the count of 1 below belongs to the refused offer.
    Debug::clearCapture();
    ads().ShowRateUsPopUp();
    EXPECT_EQ(GameObject::find("RateUsPopUp"), nullptr);
    EXPECT_EQ(countLines("User has rated this app, No need to show this pop up any more"), 1);
}

TEST_F(DialogBoxButtons, RateUsIsRememberedEvenWhenNoPageOpens) {
    // The opener does not exist, so starting it fails; the rating must be stored regardless. It is
    // read right after the press, with no frame between, so the press itself has to write it.
    setenv("FLIPSIDE_URL_OPENER", (dataDir_ / "no-such-opener").c_str(), 1);
    DialogBox* box = popUp("RateUsPopUp");
    ASSERT_NE(box, nullptr);
    box->positiveButton->press();
    EXPECT_EQ(Prefs::getString(ProfileKeys::RateUsClicked), "true");
}

// Pressing Yes leaves a callback with the manager, and ActionCallBack plays the store's answer to
// it. The flag changes in that callback, not at the press.
TEST_F(DialogBoxButtons, RemoveAdsPurchaseRemovesAdvertsOnlyWhenItCompletes) {
    for (bool completed : {false, true}) {
        Prefs::install(PrefStore::openInMemory());
        DialogBox* box = popUp("RemoveAdsPopUp");
        ASSERT_NE(box, nullptr);
        box->positiveButton->press();
        AdsManager& m = ads();
        EXPECT_TRUE(m.IsAdShow);
        EXPECT_FALSE(m.RemoveAds()) << "the store has not answered";
        m.ActionCallBack(completed);
        EXPECT_EQ(m.RemoveAds(), completed);
        // A failed purchase must write nothing at all: the default -1 comes back, where a stored 0
        // would show that the key had been touched.
        EXPECT_EQ(Prefs::getInt(ProfileKeys::RemoveAds, -1), completed ? 1 : -1);
    }
}

TEST_F(DialogBoxButtons, RemoveAdsWithoutAnAdsManagerOnlyCloses) {
    DialogBox* box = popUp("RemoveAdsPopUp");
    ASSERT_NE(box, nullptr);
    const Ref<GameObject> object(box->gameObject());
    // The manager disappears between showing the pop-up and pressing its button, so the button has
    // to look for it at the time of the press. From here on ads() must not be called, because it
    // would create a new manager.
    destroyImmediate(AdsManager::Instance->gameObject());
    box->positiveButton->press();
    engine_.runFrames(1);
    EXPECT_FALSE(object);
    EXPECT_FALSE(AdsManager::Instance);
}

// Game time adds up to 1.9 s, then nothing during the 3 s with the scale at 0, then 0.2 s more.
// The total of 2.1 s passes the limit of 2.
TEST_F(DialogBoxButtons, AutoDestroyClosesAfterTwoSecondsOfGameTimeOrAtOnceOnAPress) {
    canvas();
    // Replaces the manager's template with one whose copies have autoDestroy on before their first
    // frame. It stays in place, so the second pop-up closes itself too.
    ads().DialogBox = Template("AutoDestroyDialog", [] {
        GameObject* o = services::dialogBoxTemplate().instantiate();
        o->getComponent<DialogBox>()->autoDestroy = true;
        return o;
    });
    // With both texts empty this is the positive-only form, so OK is its single button.
    ads().ShowPopUp("Notice", "Saved", "OK", "", "");
    const Ref<GameObject> waiting(GameObject::find("Notice"));
    ASSERT_TRUE(waiting);
    engine_.runSeconds(1.9f, 0.02f);
    EXPECT_TRUE(waiting) << "still there before 2 s";
    Time::setTimeScale(0);
    engine_.runSeconds(3.0f, 0.02f);
    EXPECT_TRUE(waiting) << "paused game time does not count";
    Time::setTimeScale(1);
    engine_.runSeconds(0.2f, 0.02f);
    EXPECT_FALSE(waiting) << "gone 2 s after its first frame";

    ads().ShowPopUp("Notice", "Saved", "OK", "", "");
    // The button is wired in the pop-up's first frame, so a press before it would do nothing.
    engine_.runFrames(1);
    const Ref<GameObject> pressed(GameObject::find("Notice"));
    ASSERT_TRUE(pressed);
    pressed->getComponent<DialogBox>()->positiveButton->press();
    // Far less than 2 s have passed for this pop-up, so its disappearance is due to the press and
    // not to the timer.
    engine_.runFrames(1);
    EXPECT_FALSE(pressed) << "a press closes it at once";
}
