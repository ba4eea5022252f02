#pragma once
// What the bot sees in a frame, as a player reads the screen: the page shown and its buttons, the
// mission's wants, the dinosaur's health and reach, and the people, cars and enemies about it.

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Stompvale {

class Engine;

namespace Bot {

struct Spot {
  double x = 0, z = 0;
};

struct Person {
  Spot at;
  bool police = false;
};

struct Enemy {
  std::string kind;  // a mission kind: "Armys", "Jeeps", "Tanks", "Kong", ...
  Spot at;
  bool firing = false;
  double height = 0;  // of its body above the ground
};

struct DinosaurView {
  Spot at;
  double heading = 0;  // degrees clockwise from +z
  double health = 0, fullHealth = 1;
  bool dead = false, acting = false, withGun = false;
  std::string inReach;  // the object path of what the grab zone holds, "" for nothing
  // Where the gun's crosshair rests (x, height, z), when it rests on something.
  std::optional<Spot> crosshair;
  double crosshairHeight = 0;
  std::string crosshairOn;  // the object path it rests on, as the crosshair shows it
};

// The menus as a player reads them: the page open, the level the strip shows first and the
// furthest one it draws without a padlock, and the dinosaur the selection shows with its price
// and whether it is locked, owned or selected.
struct MenuView {
  std::string page;
  int firstShownLevel = 0, furthestOpenLevel = 0;
  int number = 0, price = 0;
  std::string standing;
};

struct Sight {
  std::string scene;
  std::string page;               // the open page other than the HUD, "" for none
  std::set<std::string> buttons;  // every button a tap can reach now, by object path
  bool inLevel = false, won = false, survival = false, stickShown = false;
  bool tutorial = false;           // the lessons are on: the bot does as it is shown
  std::set<std::string> wanted;    // mission kinds still short that this dinosaur can harm
  std::set<std::string> harmable;  // every kind this dinosaur can harm
  std::optional<DinosaurView> dino;
  std::vector<Person> people;  // the live ones
  std::vector<Spot> cars;
  std::vector<Enemy> enemies;    // the live ones, the ape among them
  std::optional<MenuView> menu;  // in the menu and the dinosaur selection
  int cash = 0;                  // as the cash counter shows it
};

// Reads the frame's scene as a player sees it.
Sight Look(Engine& engine);

}  // namespace Bot
}  // namespace Stompvale
