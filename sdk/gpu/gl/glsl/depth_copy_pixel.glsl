// The depth copy between textures of different depth formats, which a blit
// cannot make: each pixel the scissor leaves takes the depth of the source
// texel under it. depth_copy_map.x is the source's host texels per destination
// host pixel, .yz the rectangle's move in source texels (the move in guest
// pixels times the source's scale).
uniform sampler2D source_depth;
uniform vec3 depth_copy_map;
void main() {
  ivec2 texel = ivec2(floor(gl_FragCoord.xy * depth_copy_map.x - depth_copy_map.yz));
  gl_FragDepth = texelFetch(source_depth, texel, 0).r;
}
