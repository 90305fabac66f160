#pragma once

#include "Platform/CoreGraphics/Point.h"
#include "Platform/MapKit/MapView.h"

#include <string_view>

namespace QVFrameworkCoreUI {

namespace MapKitMathFile {
inline constexpr std::string_view mapKitMath = "QVFrameworkCoreUI/MapKit+Math";
} // namespace MapKitMathFile

// The map rectangle from the region's north-west to its south-east corner.
MapKit::MapRect mapRectForCoordinateRegion(const MapKit::CoordinateRegion& region);
// A square `radiusInMeters` on a side (not twice that), centred on the coordinate.
MapKit::MapRect qvMapRect(CoreLocation::LocationCoordinate2D coordinate, double radiusInMeters);

// Run-time entries qvMapRectForCoordinateRegion: and qvMapRectForCoordinate:radiusInMeters:.
MapKit::MapRect qvMapRectForCoordinateRegion(const MapKit::CoordinateRegion& region);
MapKit::MapRect qvMapRectForCoordinateRadiusInMeters(
    CoreLocation::LocationCoordinate2D coordinate, double radiusInMeters);

// The map's zoom level in 256-point tiles: log2(360 × width / 256 / longitude span) − 2, unrounded.
// A zero (or not-a-number) span or width gives 0.
CoreGraphics::Float qvZoomLevel(const MapKit::MapView& map);

// What the setters send to a map view; a map view class that derives from it too replaces the form.
class MapViewTools {
public:
    virtual ~MapViewTools() = default;
    // The map's own form, or the shared one.
    static MapViewTools& of(MapKit::MapView& map);
    // Centres the map on `coordinate` showing the longitude span of `zoomLevel` (clamped to [0, 16];
    // not a number: 0) over its width, with a latitude span of 0 for the map to widen. A map whose
    // current centre is not a number is left alone.
    virtual void qvSetCenterCoordinate(MapKit::MapView& self, CoreLocation::LocationCoordinate2D coordinate,
        CoreGraphics::Float zoomLevel, bool animated);

protected:
    MapViewTools() = default;
};

// Run-time entry qvSetCenterCoordinate:zoomLevel:animated: (also `setCenterCoordinate(_:_:_:)`).
void qvSetCenterCoordinate(MapKit::MapView& map, CoreLocation::LocationCoordinate2D coordinate,
    CoreGraphics::Float zoomLevel, bool animated);
// Run-time entry qvSetZoomLevel:animated:: sends the entry above with the map's current centre.
void qvSetZoomLevel(MapKit::MapView& map, CoreGraphics::Float zoomLevel, bool animated);

} // namespace QVFrameworkCoreUI
