#pragma once

#include "Platform/CoreLocation/Location.h"
#include "Platform/UIKit/Views/View.h"

#include <memory>

// The map view and its coordinate arithmetic, in the platform's map framework's namespace.
namespace MapKit {

// Degrees of latitude and longitude a region covers.
struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
    constexpr bool operator==(const CoordinateSpan&) const = default;
};

struct CoordinateRegion {
    CoreLocation::LocationCoordinate2D center;
    CoordinateSpan span;
    constexpr bool operator==(const CoordinateRegion&) const = default;
};

// A point on the flat (spherical Mercator) map of the whole world: x grows eastwards from the
// antimeridian, y southwards from the top edge, both from 0 to `MapSizeWorld`.
struct MapPoint {
    double x = 0;
    double y = 0;
    constexpr bool operator==(const MapPoint&) const = default;
};

struct MapSize {
    double width = 0;
    double height = 0;
    constexpr bool operator==(const MapSize&) const = default;
};

struct MapRect {
    MapPoint origin;
    MapSize size;
    constexpr bool operator==(const MapRect&) const = default;
};

// The world's side in map points: 256-point tiles at zoom level 20 (2^28).
inline constexpr double MapSizeWorld = 268435456.0;
// The sphere the projection uses (metres): the WGS 84 equatorial radius.
inline constexpr double EarthRadius = 6378137.0;
// Mercator cannot reach the poles; latitudes are clamped to the square world's edges.
inline constexpr double MaximumLatitude = 85.05112877980659;

// Latitudes beyond ±MaximumLatitude map to the edge; a not-a-number coordinate gives a
// not-a-number point.
MapPoint mapPointForCoordinate(CoreLocation::LocationCoordinate2D coordinate) noexcept;
CoreLocation::LocationCoordinate2D coordinateForMapPoint(MapPoint point) noexcept;
// Map points a metre covers along the parallel at that latitude (the projection stretches by
// 1 / cos(latitude)).
double mapPointsPerMeterAtLatitude(double latitude) noexcept;

// A map of a region of the world. The region shown keeps the requested longitude span and centre;
// its latitude span follows from the view's aspect ratio (a map without a width or height keeps the
// requested one). The region is taken as given: a not-a-number centre stays until the next set.
// Changes take effect at once, animated or not.
class MapView : public UIKit::View {
public:
    static std::shared_ptr<MapView> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

    const CoordinateRegion& region() const noexcept { return m_region; }
    void setRegion(CoordinateRegion region, bool animated = false);
    CoreLocation::LocationCoordinate2D centerCoordinate() const noexcept { return m_region.center; }
    // Keeps the longitude span.
    void setCenterCoordinate(CoreLocation::LocationCoordinate2D coordinate, bool animated = false);

protected:
    explicit MapView(CoreGraphics::Rect frame);

private:
    CoordinateRegion fitted(CoordinateRegion region) const noexcept;

    // The whole width of the world around (0, 0) until something is set.
    CoordinateRegion m_region { {}, { 0, 360 } };
};

} // namespace MapKit
