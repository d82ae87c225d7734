#include "model/CGRectCodable.h"

#include "model/JsonCoding.h"

CGPointCodable CGPointCodable::fromJson(const Json& json)
{
    const JsonReader reader(json);
    CGPointCodable point;
    point.x = reader.requiredDouble("x");
    point.y = reader.requiredDouble("y");
    return point;
}

Json CGPointCodable::toJson() const
{
    Json json = Json::object();
    json["x"] = jsonFromDouble(x);
    json["y"] = jsonFromDouble(y);
    return json;
}

CGSizeCodable CGSizeCodable::fromJson(const Json& json)
{
    const JsonReader reader(json);
    CGSizeCodable size;
    size.width = reader.requiredDouble("width");
    size.height = reader.requiredDouble("height");
    return size;
}

Json CGSizeCodable::toJson() const
{
    Json json = Json::object();
    json["width"] = jsonFromDouble(width);
    json["height"] = jsonFromDouble(height);
    return json;
}

CGRectCodable CGRectCodable::fromJson(const Json& json)
{
    const JsonReader reader(json);
    CGRectCodable rect;
    rect.originX = reader.requiredDouble("originX");
    rect.originY = reader.requiredDouble("originY");
    rect.width = reader.requiredDouble("width");
    rect.height = reader.requiredDouble("height");
    return rect;
}

Json CGRectCodable::toJson() const
{
    Json json = Json::object();
    json["originX"] = jsonFromDouble(originX);
    json["originY"] = jsonFromDouble(originY);
    json["width"] = jsonFromDouble(width);
    json["height"] = jsonFromDouble(height);
    return json;
}
