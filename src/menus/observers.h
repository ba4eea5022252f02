#pragma once
// Observers of the language: components that put the current language's text or picture into a
// label or image, and follow each change of language. Labels made from a text key carry one.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

class Observer : public Component {
 public:
  std::string key;  // the text key

  // The key's text in the language now shown.
  virtual void OnLanguageChanged(std::string value) = 0;

  // Joins the language service's list and, unless a scene is loading, gets its text at once.
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  ~Observer() override;
};

// Puts the text into a label: the one set in textHolder, else the label on its own object.
class TextHolderObserver : public Observer {
 public:
  Ref<Text> textHolder;

  void OnLanguageChanged(std::string value) override;
  void OnCreate() override;
};

// The engine draws every text as a label, so the 3D text meshes' observers fill labels too.
class TextObserver final : public TextHolderObserver {};
class UITextObserver final : public TextHolderObserver {};
class UITextObserver3D final : public TextHolderObserver {};

// The sprite of the current language. The text is ignored: the language's index picks the
// entry, and a list shorter than the languages shows its first entry.
class SpriteListObserver : public Observer {
 public:
  Ref<Image> targetImg;
  std::vector<Sprite> sourceSprites;

  void OnLanguageChanged(std::string value) override;
};

// The engine has no sprite renderer outside the UI, so both show their sprite in an image.
class ImageObserver final : public SpriteListObserver {};
class SpriteeObserver final : public SpriteListObserver {};

// The entry shown for a language: its own, or entry 0 when the list is too short; none when
// the list is empty.
const Sprite* SpriteForLanguage(const std::vector<Sprite>& sprites, int language);

}  // namespace Stompvale
