// T girder 5: flange of constant thickness H1 over B1, a 45-degree fillet B2 into the web
// TW-2*B1-2*B2. Defaults: a precast T girder of about 13 m span.
// Defaults in centimetres (the section designer offers them as metres).
name T梁(等厚翼缘)
category 2
number 5

param H   90.0   // 梁高
param H1  15.0   // 翼缘厚
param TW  160.0  // 翼缘宽
param B1  60.0   // 翼缘长
param B2  10.0   // 腹板倒角

top #TW#
bottom #TW#-2*#B1#-2*#B2#
height #H#

polygon 外轮廓
point 0-((#TW#/2-#B1#-#B2#)) 0-#H#/2
point (#TW#/2-#B1#-#B2#) 0-#H#/2
point (#TW#/2-#B1#-#B2#) #H#-#H1#-#B2#-#H#/2
point (#TW#/2-#B1#-#B2#)+#B2# #H#-#H1#-#H#/2
point #TW#/2 #H#-#H1#-#H#/2
point #TW#/2 #H#-#H#/2
point 0-(#TW#/2) #H#-#H#/2
point 0-(#TW#/2) #H#-#H1#-#H#/2
point 0-((#TW#/2-#B1#-#B2#)+#B2#) #H#-#H1#-#H#/2
point 0-((#TW#/2-#B1#-#B2#)) #H#-#H1#-#B2#-#H#/2
point 0-((#TW#/2-#B1#-#B2#)) 0-#H#/2
end

// The picture's dimension lines.
hdim TW 0-(#TW#/2) #TW#/2 #H#/2+15
vdim H 0-#H#/2 #H#/2 0-(#TW#/2)-15 left
vdim H1 #H#/2-#H1# #H#/2 #TW#/2+10
hdim B1 #TW#/2-#B1# #TW#/2 #H#/2-#H1#-15 below
hdim B2 #TW#/2-#B1#-#B2# #TW#/2-#B1# #H#/2-#H1#-#B2#-15 below
