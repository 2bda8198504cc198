// ShowcaseMotion: orbit and spin.
#include "src/showcase/showcase_motion.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

using namespace engine;

// Advances an angle and places the object absolutely on a horizontal circle around centre, bobbing
// twice per turn, then adds the spin. A radius of 0 leaves the position alone.
void ShowcaseMotion::Update() {
    const float dt = Time::deltaTime;
    if (orbitRadius > 0) {
        angle += orbitSpeed * dt;
        const float a = glm::radians(angle);
        transform()->SetPosition(centre + Vector3(std::cos(a) * orbitRadius, std::sin(a * 2) * bob, std::sin(a) * orbitRadius));
    }
    if (spin != Vector3(0)) transform()->Rotate(spin * dt);
}

}  // namespace game
