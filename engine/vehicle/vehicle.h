// Everything of the road-vehicle package in one include.
#pragma once

#include "engine/vehicle/driving_controls.h"
#include "engine/vehicle/follow_camera.h"
#include "engine/vehicle/path_driver.h"
#include "engine/vehicle/road_vehicle.h"
#include "engine/vehicle/vehicle_camera_settings.h"
#include "engine/vehicle/vehicle_tuning.h"
