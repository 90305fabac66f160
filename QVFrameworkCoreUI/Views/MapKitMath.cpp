/*
 * Converts coordinates and regions to map rects, and map widths to zoom levels and back. The
 * run-time entries check the main thread and then call the plain functions. Setting a zoom level
 * reuses the current centre and goes through the centre setter, which picks the map's own
 * MapViewTools or a shared one.
 */
#include "QVFrameworkCoreUI/Views/MapKitMath.h"

#include "Platform/Dispatch/MainActorCheck.h"

#include <algorithm>
#include <cmath>

namespace QVFrameworkCoreUI {

using CoreGraphics::Float;
using CoreLocation::LocationCoordinate2D;
using Dispatch::MainActor::checkIsolated;

MapKit::MapRect mapRectForCoordinateRegion(const MapKit::CoordinateRegion& region)
{
    const auto& [centre, span] = region;
    // Map points grow eastwards in x and southwards in y, so the north-west corner is the rect's
    // origin and b is the corner opposite.
    auto a = MapKit::mapPointForCoordinate(
        { centre.latitude + span.latitudeDelta / 2, centre.longitude - span.longitudeDelta / 2 });
    auto b = MapKit::mapPointForCoordinate(
        { centre.latitude - span.latitudeDelta / 2, centre.longitude + span.longitudeDelta / 2 });
    return { a, { std::abs(b.x - a.x), std::abs(b.y - a.y) } };
}

MapKit::MapRect qvMapRect(LocationCoordinate2D coordinate, double radiusInMeters)
{
    double half = MapKit::mapPointsPerMeterAtLatitude(coordinate.latitude) * radiusInMeters * 0.5;
    auto point = MapKit::mapPointForCoordinate(coordinate);
    return { { point.x - half, point.y - half }, { 2 * half, 2 * half } };
}

MapKit::MapRect qvMapRectForCoordinateRegion(const MapKit::CoordinateRegion& region)
{
    checkIsolated(MapKitMathFile::mapKitMath);
    return mapRectForCoordinateRegion(region);
}

MapKit::MapRect qvMapRectForCoordinateRadiusInMeters(LocationCoordinate2D coordinate, double radiusInMeters)
{
    checkIsolated(MapKitMathFile::mapKitMath);
    return qvMapRect(coordinate, radiusInMeters);
}

Float qvZoomLevel(const MapKit::MapView& map)
{
    double width = map.bounds().width();
    double span = map.region().span.longitudeDelta;
    // The formula has no value here (log of zero or a division by zero); the map shows no level.
    if (!(width > 0) || !(span > 0) || !std::isfinite(span))
        return 0;
    // For a width of 512 and a span of 45 degrees: 360 * 2 / 45 = 16, log2 gives 4, and the level
    // is 2.
    return std::log2(360 * (width / 256) / span) - 2;
}

namespace {

class SharedMapViewTools final : public MapViewTools { };

} // namespace

MapViewTools& MapViewTools::of(MapKit::MapView& map)
{
    // A map that is itself a MapViewTools supplies its own behaviour; other maps share one
    // instance, which is why the map is also passed as an argument.
    if (auto* own = dynamic_cast<MapViewTools*>(&map))
        return *own;
    static SharedMapViewTools shared;
    return shared;
}

void MapViewTools::qvSetCenterCoordinate(
    MapKit::MapView& self, LocationCoordinate2D coordinate, Float zoomLevel, bool animated)
{
    // This tests the map's present centre, not the requested coordinate: a map without a usable
    // centre is left untouched.
    auto current = self.centerCoordinate();
    if (std::isnan(current.latitude) || std::isnan(current.longitude))
        return;
    // Levels are held between 0 and 16, giving exponents 2 to 18. NaN fails the first comparison
    // and becomes 0.
    double exponent = zoomLevel > 16 ? 18 : std::max(std::isnan(zoomLevel) ? 0.0 : zoomLevel, 0.0) + 2;
    // Inverse of qvZoomLevel: level 2 gives exponent 4, and at width 512 the span is 360 / 16 * 2
    // = 45 degrees.
    double longitudeDelta = 360 / std::exp2(exponent) * self.bounds().width() / 256;
    self.setRegion({ coordinate, { 0, longitudeDelta } }, animated);
}

void qvSetCenterCoordinate(
    MapKit::MapView& map, LocationCoordinate2D coordinate, Float zoomLevel, bool animated)
{
    checkIsolated(MapKitMathFile::mapKitMath);
    MapViewTools::of(map).qvSetCenterCoordinate(map, coordinate, zoomLevel, animated);
}

void qvSetZoomLevel(MapKit::MapView& map, Float zoomLevel, bool animated)
{
    checkIsolated(MapKitMathFile::mapKitMath);
    qvSetCenterCoordinate(map, map.centerCoordinate(), zoomLevel, animated);
}

} // namespace QVFrameworkCoreUI
