// Everything of the physics library in one include.
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
