/*
 * Projects coordinates onto a square Mercator world and back, and keeps the region of a map view
 * consistent with its shape. Both setters and the constructor pass their region through fitted,
 * which derives the latitude span by projecting the centre, measuring up and down in map points
 * and projecting the two edges back.
 */
#include "Platform/MapKit/MapView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MapKit {

using CoreLocation::LocationCoordinate2D;

MapPoint mapPointForCoordinate(LocationCoordinate2D coordinate) noexcept
{
    double latitude = std::clamp(coordinate.latitude, -MaximumLatitude, MaximumLatitude);
    // Comparisons with not-a-number are false, so the clamped result is not relied on and the
    // input is put back to reach y.
    if (std::isnan(coordinate.latitude))
        latitude = coordinate.latitude;
    double sine = std::sin(latitude * std::numbers::pi / 180);
    double x = (coordinate.longitude + 180) / 360 * MapSizeWorld;
    // At the equator the sine is 0 and the logarithm 0, so y is half the world.
    double y = (0.5 - std::log((1 + sine) / (1 - sine)) / (4 * std::numbers::pi)) * MapSizeWorld;
    return { x, y };
}

LocationCoordinate2D coordinateForMapPoint(MapPoint point) noexcept
{
    double longitude = point.x / MapSizeWorld * 360 - 180;
    double latitude
        = std::atan(std::sinh(std::numbers::pi * (1 - 2 * point.y / MapSizeWorld))) * 180 / std::numbers::pi;
    return { latitude, longitude };
}

double mapPointsPerMeterAtLatitude(double latitude) noexcept
{
    double clamped = std::clamp(latitude, -MaximumLatitude, MaximumLatitude);
    return MapSizeWorld / (2 * std::numbers::pi * EarthRadius * std::cos(clamped * std::numbers::pi / 180));
}

std::shared_ptr<MapView> MapView::create(CoreGraphics::Rect frame)
{
    return std::shared_ptr<MapView>(new MapView(frame));
}

MapView::MapView(CoreGraphics::Rect frame)
    : View(frame)
{
    m_region = fitted(m_region);
}

CoordinateRegion MapView::fitted(CoordinateRegion region) const noexcept
{
    double width = bounds().width();
    double height = bounds().height();
    // Written as a negated comparison so that a not-a-number size is caught too.
    if (!(width > 0) || !(height > 0) || !std::isfinite(region.span.longitudeDelta)
        || !std::isfinite(region.center.latitude) || !std::isfinite(region.center.longitude))
        return region;
    // The map is as many map points high per view point as it is wide.
    double shownHeight = region.span.longitudeDelta / 360 * MapSizeWorld * height / width;
    MapPoint centre = mapPointForCoordinate(region.center);
    // Stops at the world's edges, so a region near a pole gets a shorter latitude span. A 400 by
    // 200 view showing 360 degrees around the equator covers half the world's height, about 133
    // degrees.
    double top = std::max(centre.y - shownHeight / 2, 0.0);
    double bottom = std::min(centre.y + shownHeight / 2, MapSizeWorld);
    region.span.latitudeDelta = coordinateForMapPoint({ centre.x, top }).latitude
        - coordinateForMapPoint({ centre.x, bottom }).latitude;
    return region;
}

void MapView::setRegion(CoordinateRegion region, bool /*animated*/)
{
    m_region = fitted(region);
}

void MapView::setCenterCoordinate(LocationCoordinate2D coordinate, bool animated)
{
    setRegion({ coordinate, m_region.span }, animated);
}

} // namespace MapKit
