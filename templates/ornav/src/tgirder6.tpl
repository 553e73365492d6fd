// T girder 6: flange tapering from H1 at the tip to H3 at the web TW-2*B1, bulb BB wide,
// H2 high, tapering over H4. Defaults: a precast T girder of about 25 m span.
name T梁(变厚翼缘、马蹄)
category 2
number 6

param H   1.7    // 梁高
param H1  0.15   // 翼缘端部厚
param H2  0.2    // 马蹄高
param H3  0.25   // 翼缘根部厚
param H4  0.15   // 马蹄斜坡高
param TW  1.7    // 翼缘宽
param B1  0.7    // 翼缘长
param BB  0.5    // 马蹄宽

top #TW#
bottom #BB#
height #H#

polygon 外轮廓
point 0-(#BB#/2) 0-#H#/2
point #BB#/2 0-#H#/2
point #BB#/2 #H2#-#H#/2
point (#TW#/2-#B1#) #H2#+#H4#-#H#/2
point (#TW#/2-#B1#) #H#-#H3#-#H#/2
point #TW#/2 #H#-#H1#-#H#/2
point #TW#/2 #H#-#H#/2
point 0-(#TW#/2) #H#-#H#/2
point 0-(#TW#/2) #H#-#H1#-#H#/2
point 0-((#TW#/2-#B1#)) #H#-#H3#-#H#/2
point 0-((#TW#/2-#B1#)) #H2#+#H4#-#H#/2
point 0-(#BB#/2) #H2#-#H#/2
point 0-(#BB#/2) 0-#H#/2
end
