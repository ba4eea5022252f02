// Traffic cars on a bare street of the real engine: the straight drive and the turn, the corner
// curves and who follows them, the front sensor's brake, and the wheel drive.

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "population/traffic_fixture.h"

namespace Stompvale {
namespace {

using AI::AICarController;

// Degrees in a radian, 180 / π.
constexpr float kDegrees = 57.29578f;

class TrafficDriving : public TrafficFixture {
 protected:
  // One car out on a loop from the origin along `heading` and back, with the dinosaur beside it.
  AICarController& OneCarHeading(Vector3 heading, bool lookAhead = true) {
    // The street's two waypoints are 1000 units apart whatever the length of `heading`. At 40
    // units a second that is 25 s of driving, so no test here comes to its end.
    MakeTrafficPool(1, lookAhead);
    MakeCrowd();
    MakeTrafficArea({{0, 0, 0}, heading.Normalized() * 1000}, 1);
    DinoAt({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Crowd().allAICars.size(), 1u);
    return FirstCar();
  }
};

// The points lie on a quadratic curve from the first argument to the third, pulled toward the
// second, at t = 0.2, 0.4, 0.6, 0.8 and 1. At 0.2, x is 2 · 0.2 · 0.8 · 10 + 0.2² · 10 = 3.6 and z
// is 0.2² · 10 = 0.4. The start itself is left out.
TEST_F(TrafficDriving, FindParabolaPathGivesFivePointsEndingAtTheEnd) {
  const auto points = AI::GameAIHandler::FindParabolaPath({0, 0, 0}, {10, 0, 0}, {10, 0, 10});
  const Vector3 expected[] = {
      {3.6f, 0, 0.4f}, {6.4f, 0, 1.6f}, {8.4f, 0, 3.6f}, {9.6f, 0, 6.4f}, {10, 0, 10}};
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Vector3::Approximately(points[i], expected[i], 1e-4f));
  }
  GameObject& corner = CarWaypoint("Corner", {10, 0, 0});
  // The corner's target lies along +z, and the point in that direction is 5 units past the corner,
  // hence {10, 0, 5}.
  corner.GetComponent<AI::CarAIWayPoint>()->_targetTransform = CarWaypoint("Next", {10, 0, 30});
  EXPECT_TRUE(Vector3::Approximately(
      corner.GetComponent<AI::CarAIWayPoint>()->TransformPointInTargetDirection(), {10, 0, 5},
      1e-4f));
}

struct Heading {
  const char* name;
  Vector3 along;
};

// Lets GoogleTest name the heading in its messages.
void PrintTo(const Heading& h, std::ostream* os) {
  *os << h.name;
}

class CarSpeed : public TrafficDriving, public ::testing::WithParamInterface<Heading> {};

TEST_P(CarSpeed, ACarCoversFortyUnitsASecondWhateverItsHeadingAndFacesItAtOnce) {
  const Vector3 along = GetParam().along.Normalized();
  AICarController& car = OneCarHeading(along);
  // It may start at either end of its street.
  const Vector3 heading = (car.target->Tf().Position() - car.Tf().Position()).Normalized();
  // Start at the far end gives a dot product of -1, so only its size is compared with 1.
  EXPECT_NEAR(std::abs(Vector3::Dot(heading, along)), 1, 1e-5f);
  EXPECT_TRUE(car.startMoving);
  // Yaw is measured from +z toward +x, which is why x comes first in atan2. Adding 360 before the
  // remainder brings negative angles into range: a heading along -x gives -90, then 270.
  EXPECT_NEAR(car.Tf().EulerAngles().y,
              std::fmod(std::atan2(heading.x, heading.z) * kDegrees + 360, 360), 1e-2f)
      << "a fresh car faces its way at once";
  const Vector3 start = car.Tf().Position();
  Seconds(1);
  const Vector3 moved = car.Tf().Position() - start;
  EXPECT_NEAR(moved.Magnitude(), 40, 1e-2f);
  EXPECT_TRUE(Vector3::Approximately(moved.Normalized(), heading, 1e-4f));

  // The brake must stop the turning as well as the driving, so position and rotation are both
  // compared.
  car.brake = true;
  const Vector3 halted = car.Tf().Position();
  const Quaternion facing = car.Tf().Rotation();
  Seconds(0.5);
  EXPECT_TRUE(Vector3::Approximately(car.Tf().Position(), halted));
  EXPECT_NEAR(Quaternion::Angle(car.Tf().Rotation(), facing), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Headings, CarSpeed,
                         ::testing::Values(Heading{"North", {0, 0, 1}}, Heading{"East", {1, 0, 0}},
                                           Heading{"SouthWest", {-1, 0, -1}},
                                           Heading{"SouthByEast", {0.3f, 0, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficDriving, ADrivingCarTurnsTowardANewTargetOverSeveralFrames) {
  AICarController& car = OneCarHeading({0, 0, 1});
  // The street runs along z and the new target lies 500 units off along +x, a turn of 90 degrees,
  // which is where `last` starts.
  GameObject& aside = CarWaypoint("Aside", car.Tf().Position() + Vector3{500, 0, 0});
  const Quaternion before = car.Tf().Rotation();
  car.target = aside;
  // The direction of travel changes within this call, while the body only gets rotateDirection as
  // a goal and eases toward it in the frames that follow.
  car.RotateTowardsTarget();
  EXPECT_NEAR(Quaternion::Angle(car.Tf().Rotation(), before), 0, 1e-3f) << "no jump";
  EXPECT_TRUE(Vector3::Approximately(car.moveDirection, {1, 0, 0}, 1e-4f));
  float last = 90;
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    const float left = Quaternion::Angle(car.Tf().Rotation(), car.rotateDirection);
    // The angle has to shrink on each frame, yet more than 60 degrees must remain after five,
    // which rules out a snap.
    EXPECT_LT(left, last);
    EXPECT_GT(left, 60);
    last = left;
  }
  // Four seconds cover 160 of the 500 units, so the car finishes its turn long before it could
  // reach the target.
  Seconds(4);
  EXPECT_LT(Quaternion::Angle(car.Tf().Rotation(), car.rotateDirection), 1);
}

TEST_F(TrafficDriving, AStaticWaypointPassesOnAnIntactCarHeadingForIt) {
  MakeTrafficPool(1, false);  // no look-ahead: it reaches the corner itself
  MakeCrowd();
  MakeTrafficArea({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}}, 1, {10, 0, 10});
  DinoAt({10, 0, 10});
  Frames(1);
  AICarController& car = FirstCar();
  ASSERT_EQ(car.Owner().Tag(), "CarObject");
  GameObject* first = car.target.Get();
  const GameObject* second = first->GetComponent<AI::CarAIWayPoint>()->TargetTransform().Get();
  // At 40 units a second the car covers 30 units, enough even for the loop's longest side of about
  // 28.3, and too little to reach the second waypoint as well.
  Seconds(0.75);  // 20 units on, and a little past
  EXPECT_EQ(car.target.Get(), second);
}

TEST_F(TrafficDriving, ACornerBecomesACurveOfItsCarsOwnPointsAndThenTheNextStreet) {
  MakeTrafficPool(2);
  MakeCrowd();
  const std::vector<Vector3> square = {{0, 0, 0}, {0, 0, 60}, {60, 0, 60}, {60, 0, 0}};
  MakeTrafficArea(square, 2, {30, 0, 30});
  DinoAt({30, 0, 30});
  Frames(1);
  ASSERT_EQ(Crowd().allAICars.size(), 2u);
  AICarController& car = FirstCar();
  AICarController& other = *Crowd().allAICars[1];
  other.startMoving = false;  // parked, so that only the first one reaches a corner
  GameObject* corner = car.target.Get();
  const GameObject* next = corner->GetComponent<AI::CarAIWayPoint>()->TargetTransform().Get();
  int frames = 0;
  // Runs until the corner hands the car on. 200 frames are over three seconds, ample for a side of
  // 60 units, and keep a failure from looping forever.
  while (car.target.Get() == corner && frames++ < 200)
    Frames(1);
  auto* point = car.target->GetComponent<AI::DynamicCarAIWayPoint>();
  ASSERT_NE(point, nullptr) << "heading for the first point of a curve";
  // A curve's point belongs to one car; carParent is what lets it ignore the others.
  EXPECT_EQ(point->carParent.Get(), &car);
  // The curve ends 5 units past the corner on the way to the next waypoint, and that end is the
  // last of the five parabolicPositions.
  const Vector3 end =
      corner->Tf().Position() + (next->Tf().Position() - corner->Tf().Position()).Normalized() * 5;
  EXPECT_TRUE(Vector3::Approximately(car.parabolicPositions[4], end, 1e-3f));

  // Another car driven through a point of the curve leaves it to its own car.
  car.startMoving = false;
  GameObject& laid = *car.target.Get();
  // The parked car is set right on the point. It must neither use the point up nor take it as its
  // own target.
  other.Tf().SetPosition(laid.Tf().Position());
  Frames(3);
  EXPECT_TRUE(laid.ActiveSelf());
  EXPECT_FALSE(other.target.Get() == &laid);

  other.Tf().SetPosition({30, 0, 30});

  // Cutting the curve to its third point leaves none of the first three behind it.
  std::vector<GameObject*> points = {&laid};
  // Each point's targetTransform leads to the one after it, so following the links from the first
  // collects the five in driving order.
  while (points.size() < 5)
    points.push_back(
        points.back()->GetComponent<AI::DynamicCarAIWayPoint>()->targetTransform.Get());
  // Jumping to the third point passes over the first two, which the car never touched; they have
  // to be released along with it or they would stay standing.
  car.Tf().SetPosition(points[2]->Tf().Position());
  Frames(2);
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(points[std::size_t(i)]->ActiveSelf()) << i;
  const GameObject* now = car.target.Get();
  // How far the car has been handed on after two frames is left open, as long as its target lies
  // ahead of the third point.
  EXPECT_TRUE(now == points[3] || now == points[4] || now == next);

  // Half a second is 20 units, enough to run out the rest of the curve and join the next street.
  car.startMoving = true;
  Seconds(0.5);
  EXPECT_EQ(car.target.Get(), next) << "through the five points to the next street";
  for (const Ref<GameObject>& p : Pooling::PoolManager::Instance->carAIWayPoints)
    EXPECT_FALSE(p->ActiveSelf()) << "no point of the curve is left standing";
}

TEST_F(TrafficDriving, ACarWhoseTargetIsGoneHeadsForTheNearestWaypointOfItsArea) {
  MakeTrafficPool(1);
  MakeCrowd();
  AI::AICarsHandler& area =
      MakeTrafficArea({{0, 0, 0}, {0, 0, 60}, {60, 0, 60}, {60, 0, 0}}, 1, {30, 0, 30});
  DinoAt({30, 0, 30});
  Frames(1);
  AICarController& car = FirstCar();
  // Far to the side and not one of the area's own waypoints, so it cannot be chosen again as the
  // nearest.
  GameObject& stray = CarWaypoint("Stray", {-300, 0, 30});
  car.target = stray;
  car.RotateTowardsTarget();
  Frames(1);
  stray.SetActive(false);  // taken back, or razed
  // Noted before the frame in which the car looks for a new target, so that the search below
  // measures from the place the car did.
  const Vector3 here = car.Tf().Position();
  Frames(1);
  const GameObject* nearest = nullptr;
  for (const Ref<AI::CarAIWayPoint>& p : area._carAIWayPoints) {
    if (!nearest || (p->Tf().Position() - here).SqrMagnitude() <
                        (nearest->Tf().Position() - here).SqrMagnitude())
      nearest = &p->Owner();
  }
  EXPECT_EQ(car.target.Get(), nearest);
  const Vector3 toward = (nearest->Tf().Position() - here).Normalized();
  // A dot product above 0.99 allows about 8 degrees between the car's direction and the line from
  // `here`, since the car has moved a little by now.
  EXPECT_GT(Vector3::Dot(car.moveDirection, toward), 0.99f);
}

}  // namespace
}  // namespace Stompvale
