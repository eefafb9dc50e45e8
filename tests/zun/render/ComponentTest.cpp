// The drawing components as models write them, and the text's characters as objects of their own.
#include <fstream>

#include "RenderFixture.h"
#include "zun/core/Log.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace zun::testing {
namespace {

using Components = SceneFixture;

TEST_F(Components, ReadFromAModel) {
    // An output stream does not create missing folders, so the folder has to exist before the
    // model is written.
    std::filesystem::create_directories(sheet_.GetFolder() + "/UI");
    // The stream is a temporary and closes at the end of this statement, so the whole model is on
    // disk before CreateObject reads it.
    std::ofstream(sheet_.GetFolder() + "/UI/Card.xml") << R"(<Object>
  <Sprite Path="Test/Panel" Color="0xFF2F7FD8" Size="200 100" Pivot="0.5 0.5" Blend="Add"/>
  <RenderClipping Rect="0 0 50 60"/>
  <Shader Path="Grayscale" Enabled="false"/>
  <DepthSort/>
  <Object Name="Title"><Text Value="Hello" Size="48" Align="Center" VAlign="Middle" MaxWidth="60"/></Object>
  <Object Name="Hit"><Rectangle Rect="-10 -10 20 20" Color="0x80FF0000"/></Object>
</Object>)";
    ObjectPtr card = CreateObject("UI/Card");
    ASSERT_TRUE(card);
    const Sprite* sprite = card->GetComponent<Sprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(sprite->GetFrame(), nullptr);
    EXPECT_EQ(sprite->GetDrawSize(), Vector(200, 100));
    // The pivot is a fraction of the drawn size, not of the picture's own: 0.5 of 200 by 100 gives
    // (100, 50).
    EXPECT_EQ(sprite->GetHotSpot(), Vector(100, 50));
    // The colour written on the sprite ends up on the object that carries it.
    EXPECT_EQ(card->GetColor(), Color::FromArgb(0xFF2F7FD8));
    EXPECT_EQ(card->GetComponent<RenderClipping>()->GetRect(), Rect(0, 0, 50, 60));
    EXPECT_FALSE(card->GetComponent<Shader>()->IsEnabled());
    EXPECT_TRUE(card->HasComponent<DepthSort>());
    const Text* title = card->GetChild("Title")->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Hello");
    EXPECT_NEAR(title->GetTextSize().x, 60, 1e-6);  // shrunk to its maximum width
    EXPECT_EQ(card->GetChild("Hit")->GetComponent<Rectangle>()->GetRect(), Rect(-10, -10, 20, 20));
}

TEST_F(Components, UnknownPictureIsReportedAndDrawsNothing) {
    std::vector<std::string> errors;
    // The sink captures the local list by reference, so the previous one is put back before the
    // checks and before the list goes out of scope.
    LogSink previous = SetLogSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    // The picture is looked up during construction, while the collecting sink is still in place.
    Sprite sprite("Test/Nothing");
    SetLogSink(previous);
    EXPECT_EQ(sprite.GetFrame(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Test/Nothing"), std::string::npos);
}

TEST_F(Components, CharacterObjectsAreMadeOnDemandInReadingOrder) {
    ObjectPtr object = Add({100, 100});
    auto text = object->AddComponent<Text>("");
    text->SetText("Hi\nyou");
    // Setting a text makes no children; they appear with the first request for them.
    EXPECT_EQ(object->GetChildCount(), 0u);
    std::vector<ObjectPtr> characters = text->GetCharacterObjects();
    // The line break gets no object: 2 characters and 3 make 5.
    ASSERT_EQ(characters.size(), 5u);
    std::string names;
    for (const ObjectPtr& character : characters) names += character->GetName();
    EXPECT_EQ(names, "Hiyou");
    EXPECT_LT(characters[0]->GetPosition().x, characters[1]->GetPosition().x);
    EXPECT_GT(characters[2]->GetPosition().y, characters[1]->GetPosition().y);  // the second line
    EXPECT_EQ(characters[0]->GetParent(), object.get());
    EXPECT_EQ(text->GetCharacterObjects(), characters);  // made once
    // Each character's own text lies over the place of that character in the whole.
    Vector own = characters[3]->GetComponent<Text>()->GetTextSize();
    EXPECT_GT(own.x, 0);
    text->SetText("New");
    // A new text detaches the old character objects. The vector still holds them, so they can be
    // asked for their parent.
    EXPECT_EQ(characters[0]->GetParent(), nullptr);
    EXPECT_EQ(text->GetCharacterObjects().size(), 3u);
}

}  // namespace
}  // namespace zun::testing
