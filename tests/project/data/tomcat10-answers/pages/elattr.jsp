<html>
<body>
<jsp:include page="${1 +}" />
<p>${'a' < }</p>
</body>
</html>
