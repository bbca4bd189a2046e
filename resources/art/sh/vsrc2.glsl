// Lit meshes (the default): diffuse light from above front with a highlight towards the eye.
#ifdef GL_ES
precision mediump float;
#endif
attribute highp vec4 vertex;
attribute mediump vec3 normal;
uniform highp mat4 matrix;
uniform highp mat4 imatrix;
uniform mediump vec4 col;
varying mediump vec4 color;
void main(void)
{
    vec3 light = normalize((vec4(0.2, 0.5, -0.7, 0.0) * imatrix).xyz);
    vec3 view = normalize((vec4(0.0, 0.0, -1.0, 0.0) * matrix).xyz);
    vec3 reflection = reflect(-light, normal);
    float diffuse = max(dot(normal, light), 0.0);
    float specular = pow(max(dot(view, reflection), 0.0), 40.0);
    color = vec4(col.rgb * (0.5 + 0.8 * diffuse) + 0.6 * specular, col.a);
    gl_Position = matrix * vertex;
}
