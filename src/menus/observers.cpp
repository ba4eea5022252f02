#include "menus/observers.h"

#include "menus/language_handler.h"

namespace Stompvale {

void Observer::OnEnable() {
  LanguageHandler::EndSceneLoadIfDone();
  LanguageHandler::AddObserver(*this);
  if (!LanguageHandler::isSceneLoading)
    OnLanguageChanged(LanguageHandler::GetCurrentLanguageText(key));
}

// The first frame after a background load: the load that held back this observer's text is
// over by now, so the wait ends here for every observer if no one has ended it yet.
void Observer::OnStart() {
  LanguageHandler::EndSceneLoadIfDone();
}

void Observer::OnDisable() {
  LanguageHandler::RemoveObserver(*this);
}

Observer::~Observer() {
  LanguageHandler::RemoveObserver(*this);
}

void TextHolderObserver::OnCreate() {
  if (!textHolder) textHolder = GetComponent<Text>();
}

void TextHolderObserver::OnLanguageChanged(std::string value) {
  if (textHolder) textHolder->text = std::move(value);
}

void SpriteListObserver::OnLanguageChanged(std::string) {
  const Sprite* sprite = SpriteForLanguage(sourceSprites, LanguageHandler::currentLanguageIndex());
  if (targetImg && sprite) targetImg->sprite = *sprite;
}

const Sprite* SpriteForLanguage(const std::vector<Sprite>& sprites, int language) {
  if (sprites.empty()) return nullptr;
  const bool own = language >= 0 && static_cast<std::size_t>(language) < sprites.size();
  return &sprites[own ? static_cast<std::size_t>(language) : 0];
}

}  // namespace Stompvale
